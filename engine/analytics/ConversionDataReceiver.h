#pragma once

#include <string>

namespace pombel {

// Receives what the attribution service learns about how the game was
// installed or opened. Called on the main thread, during the service's Update.
class ConversionDataReceiver {
public:
    virtual ~ConversionDataReceiver() = default;

    // `data` is a JSON object as text.
    virtual void ConversionDataReceived(const std::string& data) = 0;
    virtual void ConversionDataFailed(const std::string& error) = 0;
    virtual void AppOpenAttributionReceived(const std::string& data) = 0;
    virtual void AppOpenAttributionFailed(const std::string& error) = 0;
};

} // namespace pombel
