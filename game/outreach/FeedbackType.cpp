/*
 * Maps each feedback type to a fixed text; a value outside the enumerators also gives "Other".
 */
#include "game/outreach/FeedbackType.h"

namespace pombel {

std::string_view FeedbackTypeName(FeedbackType type) {
    switch (type) {
    case FeedbackType::Bug:
        return "Bug";
    case FeedbackType::Feature:
        return "Feature";
    case FeedbackType::Suggestion:
        return "Suggestion";
    case FeedbackType::Other:
        return "Other";
    }
    return "Other";
}

} // namespace pombel
