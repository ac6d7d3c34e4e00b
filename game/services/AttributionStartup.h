#pragma once

#include <string>

#include "engine/analytics/ConversionDataReceiver.h"
#include "engine/core/Component.h"

namespace pombel {

class Settings;

// Starts the install-attribution service once per world (one run of the game), before the first
// frame, with the key, app id and flags of the settings. Its callbacks only
// hand what they receive to the service's log under their labels.
class AttributionStartup : public Component, public ConversionDataReceiver {
public:
    // Configuration: the scene fills it from the settings (Configure).
    std::string devKey;
    std::string appId;
    bool isDebug = false;
    bool getConversionData = false;

    void Configure(const Settings& settings);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ConversionDataReceived(const std::string& data) override;
    void ConversionDataFailed(const std::string& error) override;
    void AppOpenAttributionReceived(const std::string& data) override;
    void AppOpenAttributionFailed(const std::string& error) override;

private:
    void LogToService(const char* label, const std::string& text);
    bool registered = false;
};

} // namespace pombel
