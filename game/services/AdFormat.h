#pragma once

#include <cstdint>
#include <string_view>

namespace pombel {

// The three kinds of advertisement the game shows.
enum class AdFormat { Banner, Interstitial, Rewarded };

// A provider's handle to one ad object; handles are never reused.
using AdId = uint32_t;
inline constexpr AdId NoAd = 0;

std::string_view AdFormatName(AdFormat format);

} // namespace pombel
