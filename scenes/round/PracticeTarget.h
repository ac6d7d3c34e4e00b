#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Collider;
class ParticleEffect;

// A stand-in for the arena's monsters until they arrive: an idle monster
// that a blade pops (a puff, a hit sound, points for whoever swung) and
// that comes back at another spot of the ring it stands on.
class PracticeTarget : public Component {
public:
    Ref<ParticleEffect> puff;
    glm::vec3 centre{0.0f};
    float minRadius = 3.0f;
    float maxRadius = 7.0f;
    int minPoints = 5; // inclusive
    int maxPoints = 8; // inclusive

    void OnTriggerEnter(Collider& other) override;

private:
    void Respawn();
};

} // namespace pombel
