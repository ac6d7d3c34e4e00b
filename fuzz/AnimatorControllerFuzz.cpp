// One controller record, then a rig that plays it for a few frames, the
// last one long, with every parameter pushed about.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/anim/ClipRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

namespace {

// Stand-ins for the game's clips, by the names the shipped controllers use,
// each moving every bone those controllers mask.
const char* const ClipNames[] = {"Humanoid/Idle",   "Humanoid/Run",        "Humanoid/Turn",
                                 "Humanoid/Attack", "Humanoid/AttackDual", "Humanoid/Stunned",
                                 "Slime/Hop",       "Ghost/Float",         "Egglet/Waddle"};
// The order matters: the sampler below writes to index 0, which is Hips.
const std::vector<std::string> Bones = {"Hips",       "Chest",  "UpperArm.L",
                                        "LowerArm.L", "Hand.L", "UpperArm.R",
                                        "LowerArm.R", "Hand.R", "Body"};
constexpr float FrameSeconds = 1.0f / 60.0f;
// Ten times the 0.5 second length of the registered clips, so a single step runs far past a clip's
// end.
constexpr float LongFrameSeconds = 5.0f;
constexpr int Frames = 4;

// Clips belong to a world, so every input registers them again in its fresh one, before the
// controller is parsed against them.
void RegisterClips(World& world) {
    for (const char* name : ClipNames) {
        Clips(world).Register({.name = name,
                               .length = 0.5f,
                               .bones = Bones,
                               .inputs = {"forward", "turn"},
                               .sample = [](float t, std::span<const float> in, ClipFrame& f) {
                                   // Inputs arrive in the order declared above: in[0] is forward
                                   // and in[1] is turn. At t = 0.5 a forward of 1.5 puts the hips
                                   // at 0.75.
                                   f.bones[0].position.y = t * in[0];
                                   f.rootYawVelocity = in[1];
                               }});
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JsonParseResult parsed = JsonText::Parse(fuzz::Text(data, size));
    if (!parsed.Ok()) return 0;
    World world;
    RegisterClips(world);
    ResourceRecord record;
    record.relativePath = "Fuzz.json";
    record.file = record.relativePath;
    record.data = std::move(parsed.document);
    std::shared_ptr<AnimatorController> controller;
    // A rejected record is a normal outcome and ends the input. Only ResourceParseError is caught,
    // so an exception of another type still escapes and stops the fuzzer.
    try {
        controller = ParseAnimatorController(record, Clips(world));
    } catch (const ResourceParseError&) {
        return 0;
    }
    Animator* animator = nullptr;
    {
        // The animator is added last, when its root already has the bone objects below it. Just
        // Hips and Chest exist, so the other names in Bones have no object in this rig.
        World::BuildScope build(world);
        SceneObject& root = world.CreateObject("Rig");
        SceneObject& hips = world.CreateObject("Hips", &root.GetTransform());
        world.CreateObject("Chest", &hips.GetTransform());
        animator = &root.AddComponent<Animator>(controller);
    }
    for (int frame = 0; frame < Frames; ++frame) {
        for (const AnimatorParameterDef& p : controller->parameters) {
            // Floats step through -1.5, -0.5, 0.5 and 1.5, covering both signs. Every other type
            // is set as a bool, true on frames 0 and 2 and false on 1 and 3.
            if (p.type == AnimatorParameterType::Float) {
                animator->SetFloat(p.name, static_cast<float>(frame) - 1.5f);
            } else {
                animator->SetBool(p.name, frame % 2 == 0);
            }
        }
        // Starts at 1, leaving the base layer's weight as it is.
        for (int layer = 1; layer < animator->LayerCount(); ++layer)
            animator->SetLayerWeight(layer, 1.0f);
        // Only the last frame, index 3, takes the long step, after three ordinary ones have moved
        // the state along.
        animator->Advance(frame + 1 == Frames ? LongFrameSeconds : FrameSeconds);
    }
    return 0;
}
