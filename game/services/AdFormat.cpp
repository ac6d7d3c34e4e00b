/*
 * Maps an ad format to lower-case words for it, with "ad" for a value no case names.
 */
#include "game/services/AdFormat.h"

namespace pombel {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded video";
    }
    return "ad";
}

} // namespace pombel
