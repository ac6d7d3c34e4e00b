/*
 * Builds tweens that move, scale, turn or shake a transform. The functions take the TweenManager
 * of the transform's world, give it a getter and setter (or, for turning by an amount, a
 * ready-made tween), and pass the handle through Bound, which ties it to the transform. Getters,
 * setters and TweenRotateByTween hold a plain pointer to the transform, so a tween added here must
 * be bound as well: the binding is what ends it before that pointer dangles.
 */
#include "engine/tween/TweenTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pombel {

namespace {

TweenManager& ManagerOf(Transform& transform) {
    return Tweens(transform.Object().GetWorld());
}

// Turns on top of a base rotation read at the start. Each incremental loop
// moves the base on by one full step, so the angle itself never grows and an
// endless spinner stays exact however long it runs.
class TweenRotateByTween final : public Tween {
public:
    TweenRotateByTween(Transform& transform, const glm::vec3& degrees, float duration, Space space)
        : Tween(duration), transform(&transform), degrees(degrees), space(space) {}

protected:
    void Begin() override {
        // Each space reads the rotation that Evaluate later writes: local for Self, world
        // otherwise. Mixing the two would make a child of a turned parent jump on the first step.
        base = space == Space::Self ? transform->LocalRotation() : transform->Rotation();
    }

    // The angles are scaled before they become a rotation, which is why full turns count. With
    // degrees (0, 0, 360), an eased value of 0.5 stands at 180; blending between the two end
    // rotations would not move at all, since 0 and 360 are the same orientation.
    void Evaluate(float eased) override {
        const glm::quat turn = Transform::FromEuler(degrees * eased);
        // Multiplying the turn on the right rotates about the object's own axes, on the left about
        // the fixed ones. NextIncrement must keep the same order, or loops would not join up.
        if (space == Space::Self) {
            transform->SetLocalRotation(glm::normalize(base * turn));
        } else {
            transform->SetRotation(glm::normalize(turn * base));
        }
    }

    // With a step of 90 degrees from 0, the second loop has its base at 90 and Evaluate covers 90
    // to 180. The base is fed back into itself, so it is normalized each time to keep rounding
    // errors from piling up.
    void NextIncrement() override {
        const glm::quat turn = Transform::FromEuler(degrees);
        base = glm::normalize(space == Space::Self ? base * turn : turn * base);
    }

private:
    Transform* transform; // valid while the tween lives: it is bound to the object
    glm::vec3 degrees;
    Space space;
    // The identity, w first, until Begin reads the real rotation.
    glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};
};

TweenHandle Bound(TweenHandle handle, Transform& transform) {
    return handle.SetTarget(transform);
}

} // namespace

TweenHandle TweenPosition(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Bound(ManagerOf(transform).To<glm::vec3>([t] { return t->Position(); },
                                                    [t](const glm::vec3& v) { t->SetPosition(v); },
                                                    to, duration),
                 transform);
}

TweenHandle TweenLocalPosition(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Bound(ManagerOf(transform).To<glm::vec3>(
                     [t] { return t->LocalPosition(); },
                     [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to, duration),
                 transform);
}

TweenHandle TweenScale(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Bound(ManagerOf(transform).To<glm::vec3>(
                     [t] { return t->LocalScale(); },
                     [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, duration),
                 transform);
}

// The end value is the same on all axes, so 2 ends at (2, 2, 2) even if the start scale was
// uneven.
TweenHandle TweenScale(Transform& transform, float to, float duration) {
    return TweenScale(transform, glm::vec3(to), duration);
}

TweenHandle TweenRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                          RotateMode mode) {
    Transform* t = &transform;
    TweenManager& tweens = ManagerOf(transform);
    // The three angles are blended as plain numbers, so half way from 0 to 720 is 360.
    if (mode == RotateMode::Beyond360) {
        return Bound(tweens.To<glm::vec3>([t] { return t->EulerAngles(); },
                                          [t](const glm::vec3& v) { t->SetEulerAngles(v); },
                                          eulerDegrees, duration),
                     transform);
    }
    // Blended as quaternions, so only the end orientation counts: from 0, a target of 270 about
    // one axis turns 90 the other way.
    return Bound(tweens.To<glm::quat>([t] { return t->Rotation(); },
                                      [t](const glm::quat& q) { t->SetRotation(q); },
                                      Transform::FromEuler(eulerDegrees), duration),
                 transform);
}

TweenHandle TweenLocalRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                               RotateMode mode) {
    // The overload below does the quaternion case and binds the tween itself.
    if (mode == RotateMode::Shortest) {
        return TweenLocalRotation(transform, Transform::FromEuler(eulerDegrees), duration);
    }
    Transform* t = &transform;
    return Bound(
        ManagerOf(transform).To<glm::vec3>([t] { return t->LocalEulerAngles(); },
                                           [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); },
                                           eulerDegrees, duration),
        transform);
}

TweenHandle TweenLocalRotation(Transform& transform, const glm::quat& to, float duration) {
    Transform* t = &transform;
    return Bound(ManagerOf(transform).To<glm::quat>(
                     [t] { return t->LocalRotation(); },
                     [t](const glm::quat& q) { t->SetLocalRotation(q); }, to, duration),
                 transform);
}

TweenHandle TweenRotateBy(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                          Space space) {
    TweenManager& tweens = ManagerOf(transform);
    return Bound(
        tweens.Add(std::make_unique<TweenRotateByTween>(transform, eulerDegrees, duration, space)),
        transform);
}

// Works on the local position, so a moving parent carries the shaking object along. A null
// `random` is handed on to the manager as it is.
TweenHandle ShakePosition(Transform& transform, const ShakeDef& def, Random* random) {
    Transform* t = &transform;
    return Bound(ManagerOf(transform).Shake([t] { return t->LocalPosition(); },
                                            [t](const glm::vec3& v) { t->SetLocalPosition(v); },
                                            def, random),
                 transform);
}

TweenHandle ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    ShakeDef def;
    def.duration = duration;
    // One strength for all three axes, z included; the ShakeDef overload can set them apart.
    def.strength = glm::vec3(strength);
    def.vibrato = vibrato;
    def.randomness = randomness;
    def.snapping = snapping;
    def.fadeOut = fadeOut;
    return ShakePosition(transform, def);
}

} // namespace pombel
