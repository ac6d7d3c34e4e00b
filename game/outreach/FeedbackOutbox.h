#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/net/WebForm.h"

namespace pombel {

class KeyValueStore;
class World;

// One submitted feedback form as it waits to be sent.
struct FeedbackForm {
    int id = 0;
    std::string email;
    std::string type;
    std::string message;
};

// Every submitted feedback form waits in the store (one text under
// "FeedbackOutbox") until the endpoint accepted it with a 2xx answer, so a
// report written offline, or one the endpoint refused, goes again at the
// next start instead of being lost. One form is in flight at a time, oldest
// first; a success removes it and sends the next, a failure keeps it and
// stops until the next try. Delivery is at least once. A form refused for
// good (a 4xx answer other than 408 and 429) is kept too, but tried only
// once a run, so the forms behind it still go.
class FeedbackOutbox : public System {
public:
    // Runs for each form sent: its id and whether the endpoint accepted it,
    // after the next form, if any, went on its way (`IsSending`).
    using Listener = std::function<void(int id, bool accepted)>;

    static FeedbackOutbox& Of(World& world);

    // Keeps a form (its fields cleaned and capped) and returns its id; the
    // oldest are dropped, with a warning, beyond MaxKept.
    static int Keep(KeyValueStore& store, FeedbackForm form);
    static std::vector<FeedbackForm> Pending(const KeyValueStore& store);
    static void Remove(KeyValueStore& store, int id);

    // Sends the oldest waiting form unless one is in flight. False when
    // nothing can be sent now (no endpoint, no network client, nothing kept).
    bool SendPending(World& world);
    bool IsSending() const { return sendingId != 0; }
    void SetListener(Listener value) { listener = std::move(value); }

    // The form's body: "email", "type", "message", in this order.
    static WebForm BuildForm(const FeedbackForm& form);
    // Without control characters (a message keeps its line breaks), cut to
    // `maxCodepoints`.
    static std::string Clean(std::string_view text, size_t maxCodepoints, bool keepLineBreaks);
    // The endpoint from the settings with the form's path, or empty.
    static std::string TargetUrl(World& world);

    static constexpr size_t MaxEmailLength = 254;    // code points
    static constexpr size_t MaxMessageLength = 2000; // code points
    static constexpr size_t MaxKept = 20;
    static constexpr const char* EndpointSetting = "feedback_endpoint";
    static constexpr const char* ContactPath = "/dev/contact-us";
    static constexpr const char* UploadComplete = "Form upload complete!";

    // A 4xx answer that sending the same form again would get again.
    static bool IsRefusal(long statusCode);

private:
    int sendingId = 0;
    std::vector<int> refusedThisRun;
    Listener listener;
};

} // namespace pombel
