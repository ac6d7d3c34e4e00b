// cues.json, the sound manager's tables.
#include "engine/core/JsonText.h"
#include "fuzz/FuzzInput.h"
#include "scenes/common/SoundTables.h"

using namespace pombel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JsonParseResult parsed = JsonText::Parse(fuzz::Text(data, size));
    // The root's type is not checked here, so Read also gets documents that are arrays, numbers or
    // plain strings.
    if (parsed.Ok()) SoundTables::Read(parsed.document, "cues.json");
    return 0;
}
