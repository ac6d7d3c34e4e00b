#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace pombel {

namespace {
constexpr glm::vec3 WorldForward{0, 0, 1};
constexpr glm::vec3 WorldRight{1, 0, 0};
constexpr glm::vec3 WorldUp{0, 1, 0};

// Bit for bit, so that writing back the value a transform already holds is
// no change, while -0 over +0 (or a NaN) still is one.
template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// angleAxis(angle, axis) for one of the unit axes. A zero angle turns by
// nothing: cos(+-0) is 1 and sin(+-0) is the zero itself, so the quaternion is
// written out without the trigonometry, with the same bits angleAxis gives.
[[gnu::always_inline]] inline glm::quat AxisTurn(float radians, const glm::vec3& axis) {
    if (radians == 0.0f) return glm::quat(1.0f, axis * (radians * 0.5f));
    return glm::angleAxis(radians, axis);
}
} // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Refuse cycles: a transform cannot go under its own descendant.
    if (newParent && newParent->IsChildOf(*this)) return;

    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = owner->ActiveInHierarchy();

    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 scale = worldScale;
        if (parent) {
            const glm::vec3 parentScale = parent->LossyScale();
            for (int i = 0; i < 3; ++i) {
                if (parentScale[i] != 0.0f) scale[i] /= parentScale[i];
            }
        }
        SetLocalScale(scale);
    }
    // The setters skip values the transform holds already, but under a new
    // parent the same local pose is a new world pose.
    MarkDirty();
    owner->RefreshActiveInHierarchy();
    const bool nowActive = owner->ActiveInHierarchy();
    if (wasActive != nowActive) owner->PropagateActive(nowActive);
}

// Changes only the links; the caller must mark the pose dirty and refresh the active flags.
void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children) {
        if (child->owner->Name() == childName) return child;
    }
    return nullptr;
}

// Roots have no sibling list and report 0.
int Transform::SiblingIndex() const {
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the list is one shorter: moving one of three siblings to index
    // 5 gives 2, the last place. SetAsLastSibling relies on this when it passes the full count.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    if (SameBits(localPosition, value)) return;
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    const glm::quat normalized = glm::normalize(value);
    if (SameBits(localRotation, normalized)) return;
    localRotation = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    if (SameBits(localScale, value)) return;
    localScale = value;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

void Transform::MarkDirty() {
    if (dirty) {
        // Children of a dirty transform are dirty already.
        return;
    }
    dirty = true;
    // Several changes before the next LocalToWorld count as one version step, because only the
    // turn from clean to dirty is counted.
    ++version;
    for (Transform* child : children)
        child->MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty) {
        cachedLocalToWorld = ComposeAffine(parent ? &parent->LocalToWorld() : nullptr,
                                           localPosition, localRotation, localScale);
        dirty = false;
    }
    return cachedLocalToWorld;
}

// Translation * rotation * scale, times the parent's matrix, written out for
// affine matrices: every transform's matrix ends in (0, 0, 0, 1), so the
// general 4x4 products would spend three quarters of their work adding
// zeros. The sums run in the order the general products use, so the
// entries come out the same.
glm::mat4 Transform::ComposeAffine(const glm::mat4* parentMatrix, const glm::vec3& position,
                                   const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    const glm::vec4 c0(r[0] * scale.x, 0.0f);
    const glm::vec4 c1(r[1] * scale.y, 0.0f);
    const glm::vec4 c2(r[2] * scale.z, 0.0f);
    if (!parentMatrix) return glm::mat4(c0, c1, c2, glm::vec4(position, 1.0f));
    const glm::mat4& p = *parentMatrix;
    const auto apply = [&p](const glm::vec4& c) { return p[0] * c.x + p[1] * c.y + p[2] * c.z; };
    return glm::mat4(apply(c0), apply(c1), apply(c2),
                     p[0] * position.x + p[1] * position.y + p[2] * position.z + p[3]);
}

// Needs a non-zero scale on every axis up the chain, as a flattened matrix has no inverse.
glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    glm::quat rotation = localRotation;
    for (const Transform* t = parent; t; t = t->parent)
        rotation = t->localRotation * rotation;
    return rotation;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = localScale;
    for (const Transform* t = parent; t; t = t->parent)
        scale *= t->localScale;
    return scale;
}

void Transform::SetPosition(const glm::vec3& value) {
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(value, 1.0f)) : value);
}

void Transform::SetRotation(const glm::quat& value) {
    // Solves parentRotation * local = value for the local rotation.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * WorldForward;
}
glm::vec3 Transform::Right() const {
    return Rotation() * WorldRight;
}
glm::vec3 Transform::Up() const {
    return Rotation() * WorldUp;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
// Rotates only: position and scale have no effect, so the length is kept, unlike TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - Position();
    // A target closer than about 1e-6 units gives no usable direction, and normalising it could
    // produce NaN, so the rotation is left as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    glm::vec3 up = worldUp;
    const glm::vec3 forward = glm::normalize(direction);
    // Straight up or down: any up that is not parallel will do.
    if (glm::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = WorldForward;
    // The left-handed form maps +z onto `forward`, matching Forward().
    SetRotation(glm::quatLookAtLH(forward, up));
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // A Self offset is turned but not scaled: {0, 0, 1} moves one world unit forward whatever the
    // object's scale.
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = FromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

namespace {

bool IsPlusZero(float value) {
    return std::bit_cast<uint32_t>(value) == 0;
}

// A turn about one axis, the other two angles +0, as qy * qx * qz gives it:
// the axis quaternion with +0 off its axis. In those products every term but
// one is a zero of either sign; with a finite, nonzero cosine and sine a sum
// of that one and zeros is that one, and an off-axis sum always has a +0 in
// it (x * 0 and -(x * 0) side by side, or a +0 factor), so it is +0.
std::optional<glm::quat> SingleAxisTurn(const glm::vec3& radians) {
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (IsPlusZero(radians[i])) continue;
        if (axis >= 0) return std::nullopt;
        axis = i;
    }
    if (axis < 0) return std::nullopt;
    static constexpr glm::vec3 Axes[] = {WorldRight, WorldUp, WorldForward};
    const glm::quat turn = glm::angleAxis(radians[axis], Axes[axis]);
    const float sine = axis == 0 ? turn.x : axis == 1 ? turn.y : turn.z;
    if (!std::isfinite(turn.w) || !std::isfinite(sine) || turn.w == 0.0f || sine == 0.0f) {
        return std::nullopt;
    }
    return glm::quat(turn.w, axis == 0 ? sine : 0.0f, axis == 1 ? sine : 0.0f,
                     axis == 2 ? sine : 0.0f);
}

} // namespace

// Rotation order z, then x, then y: q = qy * qx * qz.
glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    if (const std::optional<glm::quat> turn = SingleAxisTurn(r)) return *turn;
    const glm::quat qx = AxisTurn(r.x, WorldRight);
    const glm::quat qy = AxisTurn(r.y, WorldUp);
    const glm::quat qz = AxisTurn(r.z, WorldForward);
    return qy * qx * qz;
}

// Inverse of FromEuler up to equivalent angles: x comes back between -90 and 90 before wrapping,
// so other inputs may return as a different triple for the same rotation.
glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::toMat3(glm::normalize(rotation));
    // m = Ry * Rx * Rz; m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    // Near x = 90 or -90 degrees the terms used for y and z shrink towards zero, and atan2 would
    // return noise.
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z turn into y.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With z fixed at 0, y takes up both turns: at x = 90, y = 50 and z = 20 come back as y =
        // 30.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
        // Not redundant: a tiny negative angle plus 360 can round to exactly 360, which must
        // become 0 to stay in [0, 360).
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

} // namespace pombel
