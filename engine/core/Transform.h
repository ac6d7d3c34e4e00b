#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace pombel {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent.
// Axes: +x right, +y up, +z forward. Euler angles are degrees, applied
// z, then x, then y.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner; }

    // Hierarchy. Reparenting keeps the world pose unless told otherwise.
    Transform* Parent() const { return parent; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    Transform& Child(size_t index) const { return *children[index]; }
    const std::vector<Transform*>& Children() const { return children; }
    Transform& Root();
    bool IsChildOf(const Transform& other) const;      // true for itself too
    Transform* Find(std::string_view childName) const; // direct children only

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Local pose.
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Turns so that forward points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);

    // The matrix of a local pose under a parent's matrix (none: the root's).
    static glm::mat4 ComposeAffine(const glm::mat4* parentMatrix, const glm::vec3& position,
                                   const glm::quat& rotation, const glm::vec3& scale);

    // Euler helpers shared with tweens.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

    // Changes whenever the world pose may have changed (this transform's or an
    // ancestor's): callers that keep something worked out from the pose test
    // it instead of comparing matrices.
    uint32_t Version() const { return version; }

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    SceneObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 cachedLocalToWorld{1.0f};
    mutable bool dirty = true;
    uint32_t version = 0; // bumped each time a clean pose turns dirty
};

} // namespace pombel
