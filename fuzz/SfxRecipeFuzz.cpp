// sfx.json as the sound bank reads it: every cue's recipe, and the short ones
// rendered (a long render says nothing new and slows the search).
#include "engine/audio/SfxRecipe.h"
#include "engine/audio/SfxSynth.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

namespace {
constexpr float MaxRenderedSeconds = 0.05f;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JsonParseResult parsed = JsonText::Parse(fuzz::Text(data, size));
    if (!parsed.Ok() || !parsed.document.is_object()) return 0;
    const auto cues = parsed.document.find("cues");
    if (cues == parsed.document.end() || !cues->is_array()) return 0;
    for (const nlohmann::json& entry : *cues) {
        JsonFields fields(entry);
        std::string name;
        fields.String("name", name);
        fields.Field("base");
        fields.Field("seed");
        SfxRecipe recipe;
        ReadSfxRecipe(fields, recipe);
        fields.RejectUnknownKeys();
        if (!fields.Failed() && recipe.Length() <= MaxRenderedSeconds) Synthesize(recipe, 1, name);
    }
    return 0;
}
