/*
 * Starts the attribution service from configured values and logs what it reports back. Awake keeps
 * one instance across scene loads, and Start initialises the service, so Configure has to run
 * before Start to have any effect. Without an analytics service, a key or an app id, Start logs a
 * line and leaves attribution off. The service holds a bare pointer to this component, which
 * OnDestroy takes back.
 */
#include "game/services/AttributionStartup.h"

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"

namespace pombel {

namespace {

AttributionService* ServiceOf(World& world) {
    AnalyticsSystem* analytics = world.GetSystem<AnalyticsSystem>();
    return analytics ? &analytics->Attribution() : nullptr;
}

} // namespace

// The service must not call a receiver that is gone.
void AttributionStartup::OnDestroy() {
    // Only the instance that passed itself to Init may clear the receiver. A duplicate that Awake
    // rejected before its Start has the flag unset, so its end leaves the surviving instance
    // registered.
    if (!registered) return;
    if (AttributionService* service = ServiceOf(GetWorld())) service->SetReceiver(nullptr);
}

void AttributionStartup::Awake() {
    if (!Instances(GetWorld()).Claim(*this)) {
        Object().Destroy();
        return;
    }
    GetWorld().Scenes().DontDestroyOnLoad(Object());
}

void AttributionStartup::Configure(const Settings& settings) {
    devKey = settings.GetString("attribution_key");
    appId = settings.GetString("attribution_app_id");
    isDebug = settings.GetBool("attribution_debug");
    getConversionData = settings.GetBool("attribution_conversion_data");
}

void AttributionStartup::Start() {
    AttributionService* service = ServiceOf(GetWorld());
    if (!service) {
        Log::Error("No analytics service in this run; attribution does not start.");
        return;
    }
    if (devKey.empty() || appId.empty()) {
        Log::Info("Attribution is not configured (settings attribution_key, attribution_app_id); "
                  "it stays off.");
        return;
    }
    service->SetDebug(isDebug);
    // Remembers whether the next line hands out this object, for OnDestroy to undo. Without
    // conversion data the service gets no receiver.
    registered = getConversionData;
    service->Init(devKey, appId, getConversionData ? this : nullptr);
    service->Start();
}

void AttributionStartup::LogToService(const char* label, const std::string& text) {
    if (AttributionService* service = ServiceOf(GetWorld())) service->Log(label, text);
}

void AttributionStartup::ConversionDataReceived(const std::string& data) {
    LogToService("didReceiveConversionData", data);
}

void AttributionStartup::ConversionDataFailed(const std::string& error) {
    LogToService("didReceiveConversionDataWithError", error);
}

void AttributionStartup::AppOpenAttributionReceived(const std::string& data) {
    LogToService("onAppOpenAttribution", data);
}

void AttributionStartup::AppOpenAttributionFailed(const std::string& error) {
    LogToService("onAppOpenAttributionFailure", error);
}

} // namespace pombel
