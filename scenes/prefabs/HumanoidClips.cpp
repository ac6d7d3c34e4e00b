#include "scenes/prefabs/HumanoidClips.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/ClipRegistry.h"
#include "engine/core/Transform.h"
#include "scenes/prefabs/HumanoidRig.h"

namespace pombel {

namespace {

namespace Bone = HumanoidBone;
constexpr float Tau = glm::two_pi<float>();

// Every angle and length of the clips, in one place. Angles are degrees of
// offset from the rig's rest pose (arms hanging, legs straight). Turning a
// limb about +x by a negative angle swings it forward; about +z by a
// positive angle swings it towards +x (outward for the right side).
struct ClipData {
    // Idle: breathing.
    float idleLength = 2.4f;
    float idleBob = 0.012f;
    float idleSway = 1.5f;
    float idleNod = 2.0f;
    float idleArmOut = 7.0f;
    float idleArmForward = -5.0f;
    float idleElbow = -70.0f; // the weapon held up, not poking what stands ahead

    // Run: one stride cycle (two steps).
    float runLength = 0.6f;
    float runBob = 0.05f;
    float runLean = 12.0f;
    float runHipTwist = 8.0f;
    float runChestTwist = 8.0f;
    float runHeadUp = -8.0f;
    float runLegSwing = 40.0f;
    float runKneeMin = 15.0f;
    float runKneeBend = 55.0f;
    float runArmSwing = 35.0f;
    float runArmForward = -10.0f;
    float runArmOut = 8.0f;
    float runElbow = -70.0f;

    // Turn: an additive lean into the turn.
    float turnSpineLean = 12.0f;
    float turnHipLean = 4.0f;
    float turnHeadUpright = 6.0f;

    // Stunned: wobbly knees, dangling arms, the head circling.
    float stunLength = 1.2f;
    float stunCrouch = -0.06f;
    float stunHipRoll = 5.0f;
    float stunSpineRoll = 8.0f;
    float stunSpinePitch = 6.0f;
    float stunHeadRoll = 14.0f;
    float stunHeadPitch = 10.0f;
    float stunHeadLag = 0.8f; // radians behind the body
    float stunArmOut = 35.0f;
    float stunArmSway = 10.0f;
    float stunElbow = -15.0f;
    float stunThigh = -15.0f;
    float stunThighOut = 6.0f;
    float stunKnee = 25.0f;

    // Attack: the weapon arm (yaw about +y, pitch about +x, at the shoulder).
    float attackLength = 0.7f;
    float attackDualLength = 0.9f; // a strike with each hand
    float strikeYawStart = 65.0f;  // wound up to the right
    float strikeYawEnd = -55.0f;   // followed through to the left
    float strikePitchStart = -70.0f;
    float strikePitchEnd = -50.0f; // the blade passes in front, low enough for small monsters
    float recoverRaise = 80.0f;    // the arm goes up and over on its way back
    float attackTwist = 25.0f;     // chest turn with the strike
    float attackDualTwist = 20.0f;
    float attackChestLean = 5.0f;
    float attackElbow = -10.0f;
    float bladeTilt = 15.0f; // the blade rides this much above the line of the arm
    float guardArmForward = -30.0f;
    float guardArmOut = -20.0f; // the free arm, in front of the body
    float guardElbow = -60.0f;
};

const ClipData Data;

glm::quat Euler(float pitch, float yaw, float roll) {
    return Transform::FromEuler({pitch, yaw, roll});
}

// The turns some bones hold through a whole clip, worked out once from the
// data instead of at every sample (the same bits either way).
struct HeldPoses {
    glm::quat idleElbow = Euler(Data.idleElbow, 0, 0);
    glm::quat runHead = Euler(Data.runHeadUp, 0, 0);
    glm::quat runElbow = Euler(Data.runElbow, 0, 0);
    glm::quat stunElbow = Euler(Data.stunElbow, 0, 0);
    glm::quat stunThigh = Euler(Data.stunThigh, 0, Data.stunThighOut);
    glm::quat stunKnee = Euler(Data.stunKnee, 0, 0);
    glm::quat attackElbow = Euler(Data.attackElbow, 0, 0);
    // The hand turns the blade out along the arm (90 degrees from hanging),
    // less the tilt, making up for the elbow.
    glm::quat attackHand = Euler(90.0f - Data.attackElbow - Data.bladeTilt, 0, 0);
    glm::quat guardArm = Euler(Data.guardArmForward, 0, -Data.guardArmOut);
    glm::quat guardElbow = Euler(Data.guardElbow, 0, 0);
};

const HeldPoses Held;

// The same turn on the other side of the body (mirrored across x = 0).
glm::quat Mirror(const glm::quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

void Idle(float t, std::span<const float>, ClipFrame& f) {
    enum { Hips, Spine, Neck, UpperArmL, LowerArmL, UpperArmR, LowerArmR };
    const float breath = std::sin(Tau * t);
    f.bones[Hips].position.y = Data.idleBob * breath;
    f.bones[Spine].rotation = Euler(Data.idleSway * breath, 0, 0);
    f.bones[Neck].rotation = Euler(-Data.idleNod * breath, 0, Data.idleNod * std::sin(Tau * t + 1));
    const glm::quat arm = Euler(Data.idleArmForward, 0, Data.idleArmOut + breath);
    f.bones[UpperArmR].rotation = arm;
    f.bones[UpperArmL].rotation = Mirror(arm);
    f.bones[LowerArmR].rotation = f.bones[LowerArmL].rotation = Held.idleElbow;
}

void Run(float t, std::span<const float>, ClipFrame& f) {
    enum {
        Hips,
        Spine,
        Chest,
        Neck,
        UpperArmL,
        LowerArmL,
        UpperArmR,
        LowerArmR,
        UpperLegL,
        LowerLegL,
        UpperLegR,
        LowerLegR
    };
    const float phase = Tau * t;
    const float s = std::sin(phase);
    f.bones[Hips].position.y = Data.runBob * (1.0f - std::abs(std::cos(phase)));
    f.bones[Hips].rotation = Euler(0, Data.runHipTwist * s, 0);
    f.bones[Spine].rotation = Euler(Data.runLean, -0.5f * Data.runHipTwist * s, 0);
    f.bones[Chest].rotation = Euler(0, -Data.runChestTwist * s, 0);
    f.bones[Neck].rotation = Held.runHead;
    // The right leg swings forward while s rises; the left one opposite.
    f.bones[UpperLegR].rotation = Euler(-Data.runLegSwing * s, 0, 0);
    f.bones[UpperLegL].rotation = Euler(Data.runLegSwing * s, 0, 0);
    const auto knee = [](float legPhase) {
        return Euler(Data.runKneeMin + Data.runKneeBend * (0.5f + 0.5f * std::cos(legPhase)), 0, 0);
    };
    f.bones[LowerLegR].rotation = knee(phase);
    f.bones[LowerLegL].rotation = knee(phase + glm::pi<float>());
    // Arms swing against the legs.
    const glm::quat rightArm = Euler(Data.runArmForward + Data.runArmSwing * s, 0, Data.runArmOut);
    const glm::quat leftArm = Euler(Data.runArmForward - Data.runArmSwing * s, 0, Data.runArmOut);
    f.bones[UpperArmR].rotation = rightArm;
    f.bones[UpperArmL].rotation = Mirror(leftArm);
    f.bones[LowerArmR].rotation = f.bones[LowerArmL].rotation = Held.runElbow;
    f.rootVelocity = {0.0f, 0.0f, HumanoidRunSpeed};
}

void Turn(float, std::span<const float> in, ClipFrame& f) {
    enum { Hips, Spine, Neck };
    const float turn = std::clamp(in[0], -1.0f, 1.0f);
    // Leaning right is a turn about +z by a negative angle.
    f.bones[Hips].rotation = Euler(0, 0, -Data.turnHipLean * turn);
    f.bones[Spine].rotation = Euler(0, 0, -Data.turnSpineLean * turn);
    f.bones[Neck].rotation = Euler(0, 0, Data.turnHeadUpright * turn);
}

void Stunned(float t, std::span<const float>, ClipFrame& f) {
    enum {
        Hips,
        Spine,
        Neck,
        UpperArmL,
        LowerArmL,
        UpperArmR,
        LowerArmR,
        UpperLegL,
        LowerLegL,
        UpperLegR,
        LowerLegR
    };
    const float phase = Tau * t;
    const float s = std::sin(phase), c = std::cos(phase);
    f.bones[Hips].position.y = Data.stunCrouch;
    f.bones[Hips].rotation = Euler(0, 0, Data.stunHipRoll * s);
    f.bones[Spine].rotation = Euler(Data.stunSpinePitch * c, 0, Data.stunSpineRoll * s);
    f.bones[Neck].rotation = Euler(Data.stunHeadPitch * std::cos(phase + Data.stunHeadLag), 0,
                                   Data.stunHeadRoll * std::sin(phase + Data.stunHeadLag));
    f.bones[UpperArmR].rotation = Euler(0, 0, Data.stunArmOut + Data.stunArmSway * s);
    f.bones[UpperArmL].rotation = Mirror(Euler(0, 0, Data.stunArmOut - Data.stunArmSway * s));
    f.bones[LowerArmR].rotation = f.bones[LowerArmL].rotation = Held.stunElbow;
    const glm::quat thigh = Held.stunThigh;
    f.bones[UpperLegR].rotation = thigh;
    f.bones[UpperLegL].rotation = Mirror(thigh);
    f.bones[LowerLegR].rotation = f.bones[LowerLegL].rotation = Held.stunKnee;
}

// The weapon arm through one attack loop: the strike sweeps right to left in
// front, the recovery lifts the arm up and over back to the wind-up.
struct ArmSwing {
    glm::quat upper, lower, hand;
    float progress; // 0 wound up ... 1 followed through
};

ArmSwing Swing(float u) {
    float yaw, pitch, progress;
    if (u < AttackStrikeEnd) {
        progress = Smooth(u / AttackStrikeEnd);
        yaw = Mix(Data.strikeYawStart, Data.strikeYawEnd, progress);
        pitch = Mix(Data.strikePitchStart, Data.strikePitchEnd, progress);
    } else {
        const float back = Smooth((u - AttackStrikeEnd) / (1.0f - AttackStrikeEnd));
        progress = 1.0f - back;
        yaw = Mix(Data.strikeYawEnd, Data.strikeYawStart, back);
        pitch = Mix(Data.strikePitchEnd, Data.strikePitchStart, back) -
                Data.recoverRaise * std::sin(glm::pi<float>() * back);
    }
    return {Euler(pitch, yaw, 0), Held.attackElbow, Held.attackHand, progress};
}

void Attack(float t, std::span<const float>, ClipFrame& f) {
    enum { Chest, UpperArmL, LowerArmL, UpperArmR, LowerArmR, HandR };
    const ArmSwing arm = Swing(t);
    f.bones[Chest].rotation =
        Euler(Data.attackChestLean, Mix(Data.attackTwist, -Data.attackTwist, arm.progress), 0);
    f.bones[UpperArmR].rotation = arm.upper;
    f.bones[LowerArmR].rotation = arm.lower;
    f.bones[HandR].rotation = arm.hand;
    f.bones[UpperArmL].rotation = Mirror(Held.guardArm);
    f.bones[LowerArmL].rotation = Held.guardElbow;
}

void AttackDual(float t, std::span<const float>, ClipFrame& f) {
    enum { Chest, UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR };
    // The right hand strikes in the first half, the left in the second.
    const ArmSwing right = Swing(t);
    const ArmSwing left = Swing(t + 0.5f - std::floor(t + 0.5f));
    f.bones[Chest].rotation =
        Euler(Data.attackChestLean, Data.attackDualTwist * std::cos(Tau * t), 0);
    f.bones[UpperArmR].rotation = right.upper;
    f.bones[LowerArmR].rotation = right.lower;
    f.bones[HandR].rotation = right.hand;
    f.bones[UpperArmL].rotation = Mirror(left.upper);
    f.bones[LowerArmL].rotation = Mirror(left.lower);
    f.bones[HandL].rotation = Mirror(left.hand);
}

} // namespace

void RegisterHumanoidClips(ClipRegistry& clips) {
    if (clips.Has(HumanoidClip::Idle)) return;
    clips.Register({.name = HumanoidClip::Idle,
                    .length = Data.idleLength,
                    .bones = {Bone::Hips, Bone::Spine, Bone::Neck, Bone::UpperArmL, Bone::LowerArmL,
                              Bone::UpperArmR, Bone::LowerArmR},
                    .inputs = {},
                    .sample = Idle});
    clips.Register({.name = HumanoidClip::Run,
                    .length = Data.runLength,
                    .bones = {Bone::Hips, Bone::Spine, Bone::Chest, Bone::Neck, Bone::UpperArmL,
                              Bone::LowerArmL, Bone::UpperArmR, Bone::LowerArmR, Bone::UpperLegL,
                              Bone::LowerLegL, Bone::UpperLegR, Bone::LowerLegR},
                    .inputs = {},
                    .sample = Run});
    clips.Register({.name = HumanoidClip::Turn,
                    .length = 1.0f,
                    .bones = {Bone::Hips, Bone::Spine, Bone::Neck},
                    .inputs = {"turn"},
                    .sample = Turn});
    clips.Register({.name = HumanoidClip::Stunned,
                    .length = Data.stunLength,
                    .bones = {Bone::Hips, Bone::Spine, Bone::Neck, Bone::UpperArmL, Bone::LowerArmL,
                              Bone::UpperArmR, Bone::LowerArmR, Bone::UpperLegL, Bone::LowerLegL,
                              Bone::UpperLegR, Bone::LowerLegR},
                    .inputs = {},
                    .sample = Stunned});
    clips.Register({.name = HumanoidClip::Attack,
                    .length = Data.attackLength,
                    .bones = {Bone::Chest, Bone::UpperArmL, Bone::LowerArmL, Bone::UpperArmR,
                              Bone::LowerArmR, Bone::HandR},
                    .inputs = {},
                    .sample = Attack});
    clips.Register({.name = HumanoidClip::AttackDual,
                    .length = Data.attackDualLength,
                    .bones = {Bone::Chest, Bone::UpperArmL, Bone::LowerArmL, Bone::HandL,
                              Bone::UpperArmR, Bone::LowerArmR, Bone::HandR},
                    .inputs = {},
                    .sample = AttackDual});
}

} // namespace pombel
