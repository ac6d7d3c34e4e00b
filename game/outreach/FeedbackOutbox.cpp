/*
 * Keeps feedback forms in the store as one JSON list and posts them to the endpoint one at a time.
 * Keeping and removing read the whole list, change it and write it back, so no copy of it lives in
 * memory between calls. Sending picks the first form not refused in this run; the request's
 * callback removes it or notes the refusal, then starts the next send, until no form is left to
 * try or another kind of failure stops the chain. The object itself holds just the id in flight,
 * the refused ids and one listener.
 */
#include "game/outreach/FeedbackOutbox.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Utf8.h"
#include "game/common/SavedKeys.h"

namespace pombel {

namespace {

// Line and paragraph separators break a message's lines as controls do.
bool IsControl(char32_t c) {
    constexpr char32_t LineSeparator = 0x2028, ParagraphSeparator = 0x2029;
    return Utf8::IsControl(c) || c == LineSeparator || c == ParagraphSeparator;
}

nlohmann::json ToJson(const std::vector<FeedbackForm>& forms) {
    nlohmann::json list = nlohmann::json::array();
    for (const FeedbackForm& f : forms)
        list.push_back(
            {{"id", f.id}, {"email", f.email}, {"type", f.type}, {"message", f.message}});
    return list;
}

void Save(KeyValueStore& store, const std::vector<FeedbackForm>& forms) {
    if (forms.empty()) {
        store.DeleteKey(SavedKeys::FeedbackOutbox);
        return;
    }
    // By default dump throws on a string that is not valid UTF-8; the replace handler writes
    // U+FFFD for the bad bytes instead, so the list is still saved.
    store.SetString(SavedKeys::FeedbackOutbox,
                    ToJson(forms).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

FeedbackOutbox& FeedbackOutbox::Of(World& world) {
    return world.GetOrAddSystem<FeedbackOutbox>();
}

// The limit counts kept code points, not bytes, and a dropped character uses none of it: with a
// limit of 3, "a", U+2028, "bcd" gives "abc".
std::string FeedbackOutbox::Clean(std::string_view text, size_t maxCodepoints,
                                  bool keepLineBreaks) {
    std::string kept;
    size_t count = 0;
    for (const char32_t c : Utf8::Decode(text)) {
        if (count == maxCodepoints) break;
        if (IsControl(c) && !(keepLineBreaks && c == U'\n')) continue;
        Utf8::Append(kept, c);
        ++count;
    }
    return kept;
}

// Reads tolerantly: text that is not a JSON list gives an empty result, and the next Save then
// replaces it. An entry that is no object or has no usable id is skipped alone, while a missing or
// non-string field merely reads as empty.
std::vector<FeedbackForm> FeedbackOutbox::Pending(const KeyValueStore& store) {
    std::vector<FeedbackForm> forms;
    const std::string kept = store.GetString(SavedKeys::FeedbackOutbox);
    if (kept.empty()) return forms;
    const JsonParseResult parsed = JsonText::Parse(kept);
    if (!parsed.Ok() || !parsed.document.is_array()) {
        Log::Error("The kept feedback forms cannot be read ({}); they are dropped",
                   parsed.Ok() ? "not a list" : parsed.error);
        return forms;
    }
    auto text = [](const nlohmann::json& entry, const char* key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const nlohmann::json& entry : parsed.document) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id");
        if (id == entry.end()) continue;
        // Ids start at 1 because a `sendingId` of 0 means that nothing is in flight.
        const std::optional<int> number =
            JsonFields::ToInt(*id, 1, std::numeric_limits<int>::max());
        if (!number) continue;
        forms.push_back({.id = *number,
                         .email = text(entry, "email"),
                         .type = text(entry, "type"),
                         .message = text(entry, "message")});
    }
    return forms;
}

int FeedbackOutbox::Keep(KeyValueStore& store, FeedbackForm form) {
    std::vector<FeedbackForm> forms = Pending(store);
    int last = 0;
    for (const FeedbackForm& f : forms)
        last = std::max(last, f.id);
    // One above the highest waiting id, so ids 3 and 5 give 6; new forms go at the back, which
    // keeps the list oldest first.
    form.id = last + 1;
    form.email = Clean(form.email, MaxEmailLength, false);
    form.type = Clean(form.type, MaxEmailLength, false);
    form.message = Clean(form.message, MaxMessageLength, true);
    forms.push_back(std::move(form));
    if (forms.size() > MaxKept) {
        Log::Warning("{} feedback forms wait to be sent; the oldest is dropped", forms.size());
        // With 21 forms and a MaxKept of 20, end minus 20 is the second form, so just the first
        // goes.
        forms.erase(forms.begin(), forms.end() - static_cast<std::ptrdiff_t>(MaxKept));
    }
    Save(store, forms);
    return forms.back().id;
}

void FeedbackOutbox::Remove(KeyValueStore& store, int id) {
    std::vector<FeedbackForm> forms = Pending(store);
    std::erase_if(forms, [id](const FeedbackForm& f) { return f.id == id; });
    Save(store, forms);
}

WebForm FeedbackOutbox::BuildForm(const FeedbackForm& form) {
    WebForm body;
    body.Add("email", form.email).Add("type", form.type).Add("message", form.message);
    return body;
}

std::string FeedbackOutbox::TargetUrl(World& world) {
    std::string endpoint = Config(world).settings.GetString(EndpointSetting);
    if (endpoint.empty()) return {};
    while (!endpoint.empty() && endpoint.back() == '/')
        endpoint.pop_back();
    return endpoint + ContactPath;
}

bool FeedbackOutbox::SendPending(World& world) {
    if (IsSending()) return true;
    const std::vector<FeedbackForm> forms = Pending(Store(world));
    if (forms.empty()) return false;
    const std::string url = TargetUrl(world);
    NetSystem* net = world.GetSystem<NetSystem>();
    if (url.empty() || !net) {
        Log::Info("{} feedback form(s) kept until they can be sent ({})", forms.size(),
                  url.empty() ? "no feedback endpoint is set" : "no network in this run");
        return false;
    }
    const auto form = std::find_if(forms.begin(), forms.end(), [this](const FeedbackForm& f) {
        return std::find(refusedThisRun.begin(), refusedThisRun.end(), f.id) ==
               refusedThisRun.end();
    });
    if (form == forms.end()) return false;
    // Set before the post, so that a further call during the request returns early and the same
    // form is not posted twice.
    sendingId = form->id;
    World* at = &world;
    const int id = form->id;
    net->Client().PostForm(url, BuildForm(*form), [this, at, id](const WebRequest& request) {
        // Cleared first: the SendPending call below would otherwise see a request in flight and
        // start nothing.
        sendingId = 0;
        const bool accepted = request.Succeeded();
        const bool refused = !accepted && IsRefusal(request.StatusCode());
        if (accepted) {
            Log::Info(UploadComplete);
            // Remove reads the store afresh, so forms kept while the request ran survive.
            Remove(Store(*at), id);
        } else {
            Log::Error("{}", request.Error());
        }
        if (refused) {
            Log::Warning("Feedback form {} was refused; it is kept and tried again at the next "
                         "start, and the next one goes",
                         id);
            refusedThisRun.push_back(id);
        }
        // The next one first, so the listener can tell whether the outbox goes on.
        if (accepted || refused) SendPending(*at);
        if (listener) listener(id, accepted);
    });
    return true;
}

// A 404 counts as a refusal and lets the next form go, while 408, 429 or 503 does not, so the
// chain stops and the form keeps its place.
bool FeedbackOutbox::IsRefusal(long statusCode) {
    constexpr long FirstClientError = 400, LastClientError = 499;
    constexpr long RequestTimeout = 408, TooManyRequests = 429;
    return statusCode >= FirstClientError && statusCode <= LastClientError &&
           statusCode != RequestTimeout && statusCode != TooManyRequests;
}

} // namespace pombel
