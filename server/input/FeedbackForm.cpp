/*
 * Turns a URL-encoded body into a feedback entry or the reason for refusing it. Parse decodes the
 * body, gathers the known fields in a map, makes sure none is missing, and only then checks the
 * values. The first failure ends the parse, so the sender gets one reason at a time.
 */
#include "server/input/FeedbackForm.h"

#include <algorithm>
#include <map>

#include "server/input/FormDecoder.h"
#include "server/input/Utf8Text.h"

namespace pombel::server {

namespace {

constexpr std::string_view EmailField = "email";
constexpr std::string_view TypeField = "type";
constexpr std::string_view MessageField = "message";

FeedbackParse Refuse(std::string error) {
    return FeedbackParse{std::nullopt, std::move(error)};
}

std::string Quoted(std::string_view field) {
    return "\"" + std::string(field) + "\"";
}

// Empty when `value` may stand in `field`, else why not.
std::string CheckText(std::string_view field, const std::string& value, size_t maxLength,
                      bool allowLineBreaks) {
    const std::optional<size_t> length = Utf8Text::CountCodePoints(value);
    if (!length) return Quoted(field) + " is not valid UTF-8";
    if (*length > maxLength) {
        return Quoted(field) + " is longer than " + std::to_string(maxLength) + " characters";
    }
    // HasControl answers false for malformed text, so the count above must have refused that
    // already.
    if (Utf8Text::HasControl(value, allowLineBreaks)) {
        return Quoted(field) + " holds a control character";
    }
    return {};
}

} // namespace

FeedbackParse FeedbackForm::Parse(std::string_view body) {
    DecodedForm form = FormDecoder::Decode(body);
    if (!form.Ok()) return Refuse(form.error);

    std::map<std::string_view, std::string> known;
    for (auto& [name, value] : form.fields) {
        if (name != EmailField && name != TypeField && name != MessageField) continue;
        // The map's keys are views; taking them from the constants keeps them independent of the
        // decoded form's strings.
        const std::string_view field = name == EmailField  ? EmailField
                                       : name == TypeField ? TypeField
                                                           : MessageField;
        // emplace returns false when the key is already there, so a second "email" is refused even
        // if it repeats the same value.
        if (!known.emplace(field, std::move(value)).second) {
            return Refuse(Quoted(field) + " is given more than once");
        }
    }
    for (const std::string_view field : {EmailField, TypeField, MessageField}) {
        if (!known.contains(field)) return Refuse("missing field " + Quoted(field));
    }

    // operator[] would create an empty text for an absent field, which is why the presence check
    // comes first.
    FeedbackEntry entry{known[EmailField], known[TypeField], known[MessageField]};
    if (std::string why = CheckText(EmailField, entry.email, MaxEmailLength, false); !why.empty())
        return Refuse(why);
    // The comparison is case-sensitive, so "bug" fails. Matching a listed text also makes
    // CheckText unnecessary for this field.
    if (std::find(Types.begin(), Types.end(), entry.type) == Types.end()) {
        std::string names;
        for (const std::string_view type : Types)
            names += (names.empty() ? "" : ", ") + std::string(type);
        return Refuse(Quoted(TypeField) + " must be one of " + names);
    }
    if (std::string why = CheckText(MessageField, entry.message, MaxMessageLength, true);
        !why.empty())
        return Refuse(why);
    return FeedbackParse{std::move(entry), {}};
}

} // namespace pombel::server
