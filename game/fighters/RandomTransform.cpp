/*
 * Replaces a transform's rotation with a random yaw and its local scale with one random factor
 * shared by all three axes.
 */
#include "game/fighters/RandomTransform.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace pombel {

void RandomTransform::Apply(Transform& transform, Random& random) {
    const float yaw = random.Range(MinYaw, MaxYaw);
    transform.SetRotation(Transform::FromEuler({0.0f, yaw, 0.0f}));
    transform.SetLocalScale(glm::vec3(random.Range(MinScale, MaxScale)));
}

} // namespace pombel
