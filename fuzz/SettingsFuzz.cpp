// The player's settings.json over the shipped defaults, then every getter.
#include "engine/settings/Settings.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzFile user("settings.json", fuzz::Text(data, size));
    Settings settings;
    // The fuzzed file is the second, user layer; the defaults come from the source tree, whose
    // path is fixed at build time.
    settings.Load(std::filesystem::path(POMBEL_SOURCE_DIR) / "resources/config/settings.json",
                  user.Path());
    // Each entry is read as all four types, whatever it holds, so mismatched conversions run too.
    for (const SettingEntry& entry : settings.Entries()) {
        settings.GetString(entry.key);
        settings.GetInt(entry.key);
        settings.GetFloat(entry.key);
        settings.GetBool(entry.key);
    }
    return 0;
}
