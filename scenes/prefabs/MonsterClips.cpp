/*
 * Computes the looping walk poses of three monsters from the loop position t and two inputs, the
 * walking amount and the turn. The sample functions keep no state: they read the shared constants
 * and write offsets into the frame, scaled so that a standing monster still moves a little.
 * Registration ties each function to its bone and input names, and the order of those lists is
 * what the indices in the functions rely on. A bone or input added to one side must be added to
 * the other at the same place.
 */
#include "scenes/prefabs/MonsterClips.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/ClipRegistry.h"
#include "engine/core/Transform.h"

namespace pombel {

namespace {

constexpr float Tau = glm::two_pi<float>();

// Every amplitude and period of the walks, in one place (degrees, world
// units, seconds per loop).
struct ClipData {
    // Slime: hops, squashing as it lands and stretching as it leaves.
    float hopLength = 0.7f;
    float hopHeight = 0.35f;
    float hopStretch = 0.14f;
    float landSquash = 0.22f;
    float breathSquash = 0.05f; // standing still
    float hopTilt = 8.0f;
    float slimeLean = 15.0f;
    float eyeLag = 0.04f;

    // Ghost: floats, bobbing, its hem and arms wobbling.
    float floatLength = 1.6f;
    float floatBob = 0.12f;
    float floatWobble = 4.0f;
    float ghostLeanForward = 14.0f;
    float ghostLean = 18.0f;
    float hemSwirl = 10.0f;
    float armOut = 25.0f;
    float armFlap = 18.0f;
    float armForward = -25.0f;

    // Egglet: waddles side to side on little feet.
    float waddleLength = 0.5f;
    float waddleRoll = 10.0f;
    float standRoll = 2.0f;
    float waddleBob = 0.04f;
    float eggletLean = 10.0f;
    float stepLength = 0.12f;
    float stepLift = 0.06f;
};

const ClipData Data;

glm::quat Euler(float pitch, float yaw, float roll) {
    return Transform::FromEuler({pitch, yaw, roll});
}

float Amount(std::span<const float> in) {
    return std::clamp(in[0], 0.0f, 1.0f);
}

// Input 1 is "turn". Callers subtract it from the roll, so a turn to the right leans the body
// right.
float Turn(std::span<const float> in) {
    return std::clamp(in[1], -1.0f, 1.0f);
}

void SlimeHop(float t, std::span<const float> in, ClipFrame& f) {
    enum { Body, Eyes };
    const float walk = Amount(in);
    const float wave = std::sin(Tau * t);
    const float air = std::max(0.0f, wave);     // first half: in the air
    const float ground = std::max(0.0f, -wave); // second half: landed
    // The squash blends from breathing to landing: at its deepest it is 0.05 when standing and
    // 0.22 at a full walk.
    const float squash =
        ground * (Data.breathSquash + (Data.landSquash - Data.breathSquash) * walk);
    const float stretch = Data.hopStretch * walk * air;
    f.bones[Body].position.y = Data.hopHeight * walk * air;
    // The width gains half of what the height loses, which roughly keeps the volume. The deepest
    // landing scales the height to 0.78 and the width to 1.11; the top of a hop gives 1.14 and
    // 0.93.
    f.bones[Body].scale = {1.0f + 0.5f * squash - 0.5f * stretch, 1.0f - squash + stretch,
                           1.0f + 0.5f * squash - 0.5f * stretch};
    f.bones[Body].rotation =
        Euler(Data.hopTilt * walk * std::cos(Tau * t), 0.0f, -Data.slimeLean * Turn(in));
    // The eyes trail the body by one radian, about a sixth of the loop.
    f.bones[Eyes].position.y = Data.eyeLag * walk * std::sin(Tau * t - 1.0f);
}

void GhostFloat(float t, std::span<const float> in, ClipFrame& f) {
    enum { Body, Hem, ArmL, ArmR };
    const float walk = Amount(in);
    const float wave = std::sin(Tau * t);
    f.bones[Body].position.y = Data.floatBob * wave;
    f.bones[Body].rotation =
        Euler(Data.ghostLeanForward * walk, 0.0f,
              Data.floatWobble * std::cos(Tau * t) - Data.ghostLean * Turn(in));
    // Two swings fit in one loop. The multiple has to be whole, or the hem would jump when the
    // clip wraps.
    f.bones[Hem].rotation = Euler(0.0f, Data.hemSwirl * std::sin(2.0f * Tau * t), 0.0f);
    const float flap = Data.armFlap * std::sin(2.0f * Tau * t);
    f.bones[ArmR].rotation = Euler(Data.armForward * walk, 0.0f, Data.armOut + flap);
    // The left arm takes the same pitch with the roll negated, so both arms open outward together.
    f.bones[ArmL].rotation = Euler(Data.armForward * walk, 0.0f, -Data.armOut - flap);
}

void EggletWaddle(float t, std::span<const float> in, ClipFrame& f) {
    enum { Body, FootL, FootR };
    const float walk = Amount(in);
    const float s = std::sin(Tau * t), c = std::cos(Tau * t);
    const float roll = Data.standRoll + (Data.waddleRoll - Data.standRoll) * walk;
    f.bones[Body].rotation = Euler(0.0f, 0.0f, roll * s - Data.eggletLean * Turn(in));
    // The absolute value gives two bobs a loop, with the body highest when it leans furthest to
    // either side.
    f.bones[Body].position.y = Data.waddleBob * walk * std::abs(s);
    // The foot is off the ground while the cosine is positive, just as it travels from 0.12 behind
    // to 0.12 ahead. It then slides back at ground height, and the left foot does the same half a
    // loop later.
    f.bones[FootR].position = {0.0f, Data.stepLift * walk * std::max(0.0f, c),
                               Data.stepLength * walk * s};
    f.bones[FootL].position = {0.0f, Data.stepLift * walk * std::max(0.0f, -c),
                               -Data.stepLength * walk * s};
}

} // namespace

void RegisterMonsterClips(ClipRegistry& clips) {
    // The first clip stands for the whole set: once it is present, nothing below is registered.
    if (clips.Has(MonsterClip::SlimeHop)) return;
    clips.Register({.name = MonsterClip::SlimeHop,
                    .length = Data.hopLength,
                    .bones = {"Body", "Eyes"},
                    .inputs = {"forward", "turn"},
                    .sample = SlimeHop});
    clips.Register({.name = MonsterClip::GhostFloat,
                    .length = Data.floatLength,
                    .bones = {"Body", "Hem", "Arm.L", "Arm.R"},
                    .inputs = {"forward", "turn"},
                    .sample = GhostFloat});
    clips.Register({.name = MonsterClip::EggletWaddle,
                    .length = Data.waddleLength,
                    .bones = {"Body", "Foot.L", "Foot.R"},
                    .inputs = {"forward", "turn"},
                    .sample = EggletWaddle});
}

} // namespace pombel
