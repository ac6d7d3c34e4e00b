/*
 * Turns authored JSON records into achievements and works out how far the player has got with
 * them. Parse reads the fields, checks the required ones together and passes the optional picture
 * object to ReadPicture; a failure leaves its reason in `problem` and yields nothing. The progress
 * queries keep no state of their own: they read the saved count again at each call. IsComplete and
 * ArePrerequisitesComplete call each other up the prerequisite chain, so that chain must not loop.
 */
#include "game/progression/Achievement.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/store/KeyValueStore.h"

namespace pombel {

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains `what` is not
// replaced again. `what` must not be empty: it would be found at every position and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

constexpr std::array<std::pair<const char*, AchievementSymbol>, 2> Symbols{{
    {"sword", AchievementSymbol::Sword},
    {"flame", AchievementSymbol::Flame},
}};

// On failure `picture` may already hold some of the new channels, so the caller must drop it, as
// Parse does by returning nothing.
bool ReadPicture(const nlohmann::json& field, AchievementPictureDef& picture,
                 std::string& problem) {
    if (!field.is_object()) {
        problem = "\"picture\" must be an object";
        return false;
    }
    JsonFields fields(field);
    std::string symbol = "sword";
    fields.String("symbol", symbol);
    if (const nlohmann::json* color = fields.Field("color")) {
        if (!color->is_array() || color->size() != 3) {
            problem = "\"picture.color\" must be three numbers from 0 to 1";
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            const auto channel = JsonFields::ToFloat((*color)[static_cast<size_t>(i)], 0.0f, 1.0f);
            if (!channel) {
                problem = "\"picture.color\" must be three numbers from 0 to 1";
                return false;
            }
            // Only the first three components are written; alpha keeps the value it came with.
            picture.color[i] = *channel;
        }
    }
    fields.RejectUnknownKeys();
    if (fields.Failed()) {
        problem = "\"picture\": " + fields.Error();
        return false;
    }
    // Names match exactly, case included: "flame" is found, "Flame" is refused.
    for (const auto& [name, value] : Symbols) {
        if (symbol == name) {
            picture.symbol = value;
            return true;
        }
    }
    problem = "\"picture.symbol\" \"" + symbol + "\" is none of sword, flame";
    return false;
}

} // namespace

int Achievement::CurrentCount(const KeyValueStore& store) const {
    return store.GetInt(prefsFieldName, 0);
}

float Achievement::Progress(const KeyValueStore& store) const {
    // Casting before the division keeps the fraction: 3 of 4 gives 0.75, where integers would give
    // 0. Parse refuses a required count below 1, so a parsed record never divides by zero.
    return static_cast<float>(CurrentCount(store)) / static_cast<float>(requiredCount);
}

bool Achievement::ArePrerequisitesComplete(const KeyValueStore& store) const {
    return !requiredAchievement || requiredAchievement->IsComplete(store);
}

bool Achievement::IsComplete(const KeyValueStore& store) const {
    return ArePrerequisitesComplete(store) && CurrentCount(store) >= requiredCount;
}

std::string Achievement::FormattedDescription(const KeyValueStore& store) const {
    return Format(description, CurrentCount(store), requiredCount);
}

std::string Achievement::Format(const std::string& description, int current, int required) {
    std::string text = description;
    ReplaceAll(text, "{0}", std::to_string(current));
    ReplaceAll(text, "{1}", std::to_string(required));
    return text;
}

std::string Achievement::ImageName(const std::string& id) {
    return "achievement/" + id;
}

std::optional<Achievement> Achievement::Parse(const nlohmann::json& record, std::string& problem) {
    if (!record.is_object()) {
        problem = "an achievement must be an object";
        return std::nullopt;
    }
    Achievement made;
    // The class default of 1 would pass the check below, so the count starts at 0 to let a record
    // without one be refused.
    made.requiredCount = 0;
    JsonFields fields(record);
    fields.String("id", made.id);
    fields.String("title", made.title);
    fields.String("description", made.description);
    fields.Int("requiredCount", made.requiredCount, 1, MaxRequiredCount);
    fields.String("prefsFieldName", made.prefsFieldName);
    fields.String("requiredAchievement", made.requiredId);
    const nlohmann::json* picture = fields.Field("picture");
    fields.RejectUnknownKeys();
    if (fields.Failed()) {
        problem = fields.Error();
        return std::nullopt;
    }
    if (made.id.empty() || made.prefsFieldName.empty() || made.requiredCount < 1) {
        problem = "\"id\", \"prefsFieldName\" and \"requiredCount\" (1 or more) are required";
        return std::nullopt;
    }
    if (picture && !ReadPicture(*picture, made.picture, problem)) return std::nullopt;
    made.image = ImageName(made.id);
    return made;
}

} // namespace pombel
