// mixer.json from its file, then a transition through every snapshot.
#include "engine/audio/AudioMixer.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzFile file("mixer.json", fuzz::Text(data, size));
    AudioMixer mixer;
    if (!mixer.LoadFile(file.Path())) return 0;
    // The volumes are computed for their side effects on the fuzzer alone; the results are
    // dropped.
    for (const std::string& group : mixer.GroupNames())
        mixer.EffectiveVolume(group);
    for (const char* snapshot : {"Start", "Menu", "Level"}) {
        if (!mixer.FindSnapshot(snapshot)) continue;
        // Half of a one second transition is played, so the next snapshot starts while this one is
        // still blending.
        mixer.TransitionTo(snapshot, 1.0f);
        mixer.Advance(0.5f);
    }
    return 0;
}
