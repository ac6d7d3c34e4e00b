// The time service's answer as the shop reads it: any bytes as the body, then
// the rotation of both rows from the time it gave.
#include <string>

#include "fuzz/FuzzInput.h"
#include "game/progression/ShopClock.h"
#include "game/progression/TimeServiceClient.h"

using namespace pombel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(fuzz::Text(data, size));
    // The device's zone may be any real one, up to 14 h either way.
    constexpr int32_t MaxZoneSeconds = 14 * 3600;
    const int32_t zone = size > 0 ? (data[0] % 57 - 28) * 1800 : 0;
    fuzz::Require(zone >= -MaxZoneSeconds && zone <= MaxZoneSeconds);
    int64_t local = 0;
    std::string error;
    const bool read = TimeServiceClient::ReadBody(
        body, [zone](int64_t) { return zone; }, local, error);
    fuzz::Require(read == error.empty());
    if (!read) return 0;
    const int64_t first = ShopClock::StartOfDay(local);
    for (const int64_t hours : {int64_t{48}, int64_t{24}}) {
        const RotationPoint point =
            ShopClock::Compute(local, first, hours * ShopClock::TicksPerHour, 8);
        fuzz::Require(point.setIndex >= 0 && point.setIndex < 8);
        fuzz::Require(point.leftTicks > 0 && point.leftTicks <= hours * ShopClock::TicksPerHour);
        ShopClock::Countdown(point.leftTicks);
    }
    return 0;
}
