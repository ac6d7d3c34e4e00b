#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/outreach/FeedbackType.h"

namespace pombel {

class InputField;
class Text;
class WidgetGroup;
class World;

// The feedback form: a type, an e-mail address and a message. Sending keeps
// the form in the outbox first (FeedbackOutbox), clears the fields and tells
// the player in one line whether it went or waits for the network. At the
// menu's start whatever waits is sent again.
class FeedbackPanel : public Component {
public:
    static FeedbackPanel* Instance(World& world);

    Ref<InputField> email{};
    Ref<InputField> message{};
    Ref<WidgetGroup> canvasGroup{};
    Ref<Text> statusTMP{}; // the one line that says what became of the form
    FeedbackType feedbackType = FeedbackType::Bug;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Bound to the send button.
    void Send();
    // Bound to the cancel button.
    void Cancel();
    void SetStatus(const std::string& text);

    static constexpr const char* SentText = "Thanks! Sent.";
    static constexpr const char* KeptText = "Saved, we'll send it when you're online.";
    static constexpr const char* EmptyText = "Write a message first.";

private:
    int ownId = 0; // the form this panel sent last, to report on
};

} // namespace pombel
