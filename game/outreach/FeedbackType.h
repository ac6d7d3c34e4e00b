#pragma once

#include <string_view>

namespace pombel {

enum class FeedbackType { Bug = 0, Feature = 1, Suggestion = 2, Other = 3 };

// The name the endpoint receives ("Bug", "Feature", "Suggestion", "Other").
std::string_view FeedbackTypeName(FeedbackType type);

} // namespace pombel
