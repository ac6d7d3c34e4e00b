// pombel-server's feedback form reader on any body: it never crashes, and
// what it accepts is what the endpoint promises to store.
#include <algorithm>

#include "fuzz/FuzzInput.h"
#include "server/input/FeedbackForm.h"
#include "server/input/Utf8Text.h"

using namespace pombel::server;
using pombel::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pombel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FeedbackParse form = FeedbackForm::Parse(pombel::fuzz::Text(data, size));
    Require(form.Ok() != !form.error.empty());
    if (!form.Ok()) return 0;
    const FeedbackEntry& entry = *form.entry;
    const auto email = Utf8Text::CountCodePoints(entry.email);
    const auto message = Utf8Text::CountCodePoints(entry.message);
    Require(email && *email <= FeedbackForm::MaxEmailLength);
    Require(message && *message <= FeedbackForm::MaxMessageLength);
    Require(!Utf8Text::HasControl(entry.email, false) &&
            !Utf8Text::HasControl(entry.message, true));
    Require(std::find(FeedbackForm::Types.begin(), FeedbackForm::Types.end(), entry.type) !=
            FeedbackForm::Types.end());
    // A report's excerpt of a stored message is well-formed text too.
    Require(Utf8Text::CountCodePoints(Utf8Text::Head(entry.message, 60)).has_value());
    return 0;
}
