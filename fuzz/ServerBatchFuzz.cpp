// pombel-server's upload batch reader on any body: it never crashes, and
// every event it accepts can be stored and read back by the report.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "server/input/EventBatch.h"
#include "server/input/Utf8Text.h"

using namespace pombel::server;
using pombel::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pombel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const EventBatchParse batch = EventBatch::Parse(pombel::fuzz::Text(data, size));
    Require(batch.Ok() || batch.events.empty());
    for (const ReceivedEvent& event : batch.events) {
        for (const std::string* name : {&event.name, &event.service}) {
            const auto length = Utf8Text::CountCodePoints(*name);
            Require(length && *length >= 1 && *length <= EventBatch::MaxNameLength);
            Require(!Utf8Text::HasControl(*name, false));
        }
        Require(event.timeMs >= 0);
        const auto parameters = nlohmann::json::parse(event.parameters, nullptr, false);
        Require(parameters.is_object());
    }
    return 0;
}
