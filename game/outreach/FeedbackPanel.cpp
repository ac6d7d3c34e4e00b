/*
 * Takes one feedback form from the input fields to the outbox and shows its fate in the status
 * line. Awake registers the outbox's single listener, Start sends whatever waits, and Send stores
 * the form before it asks for a send, so a failed request does not lose it. The id returned by the
 * outbox links a later answer to this panel's own form; 0 means there is nothing to report.
 */
#include "game/outreach/FeedbackPanel.h"

#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/outreach/FeedbackOutbox.h"

namespace pombel {

FeedbackPanel* FeedbackPanel::Instance(World& world) {
    return InstanceOf<FeedbackPanel>(world);
}

void FeedbackPanel::Awake() {
    Instances(GetWorld()).Set(*this);
    if (email) email->SetCharacterLimit(static_cast<int>(FeedbackOutbox::MaxEmailLength));
    if (message) message->SetCharacterLimit(static_cast<int>(FeedbackOutbox::MaxMessageLength));
    const Ref<FeedbackPanel> self(this);
    FeedbackOutbox::Of(GetWorld()).SetListener([self](int id, bool accepted) {
        if (!self || self->ownId == 0) return;
        if (id == self->ownId) {
            self->SetStatus(accepted ? SentText : KeptText);
            self->ownId = 0;
        } else if (!accepted && !FeedbackOutbox::Of(self->GetWorld()).IsSending()) {
            // An older form failed first and the outbox stopped; this one waits.
            self->SetStatus(KeptText);
            self->ownId = 0;
        }
    });
}

void FeedbackPanel::Start() {
    FeedbackOutbox::Of(GetWorld()).SendPending(GetWorld());
}

void FeedbackPanel::OnDestroy() {
    // GetSystem rather than Of, which would add a new outbox just to clear its listener.
    if (FeedbackOutbox* outbox = GetWorld().GetSystem<FeedbackOutbox>()) outbox->SetListener({});
}

void FeedbackPanel::Send() {
    FeedbackForm form{.email = email ? email->GetText() : std::string(),
                      .type = std::string(FeedbackTypeName(feedbackType)),
                      .message = message ? message->GetText() : std::string()};
    const std::string cleaned =
        FeedbackOutbox::Clean(form.message, FeedbackOutbox::MaxMessageLength, true);
    // Clean has already dropped the control characters, so a message of nothing but spaces and
    // line breaks counts as empty and is not kept.
    if (cleaned.find_first_not_of(" \n") == std::string::npos) {
        SetStatus(EmptyText);
        return;
    }
    World& world = GetWorld();
    FeedbackOutbox& outbox = FeedbackOutbox::Of(world);
    ownId = FeedbackOutbox::Keep(Store(world), std::move(form));
    Cancel();
    // True also when an older form is in flight, so the line is left blank for the listener to
    // fill.
    const bool sending = outbox.SendPending(world);
    SetStatus(sending ? std::string() : KeptText);
}

void FeedbackPanel::Cancel() {
    if (email) email->Clear();
    if (message) message->Clear();
}

void FeedbackPanel::SetStatus(const std::string& text) {
    if (statusTMP) statusTMP->SetText(text);
}

} // namespace pombel
