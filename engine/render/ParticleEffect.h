#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

namespace pombel {

class Material;

enum class ParticleShape { Disc, Star, Square };
enum class EmitDirection { Sphere, Hemisphere, Cone }; // hemisphere and cone open along +y

struct ParticleSettings {
    float duration = 1.0f; // how long emission runs per play
    bool looping = false;
    bool playOnAwake = true;
    int burstCount = 12;       // at the start of each play (and each loop)
    float emissionRate = 0.0f; // per second while emitting
    int maxParticles = 256;
    float lifetimeMin = 0.5f;
    float lifetimeMax = 0.9f;
    float speedMin = 1.5f;
    float speedMax = 3.0f;
    EmitDirection direction = EmitDirection::Sphere;
    float coneAngle = 30.0f;  // degrees from +y
    float spawnRadius = 0.1f; // particles start inside this sphere
    glm::vec3 gravity{0.0f, -4.0f, 0.0f};
    float drag = 1.5f; // per second
    float sizeStart = 0.35f;
    float sizeEnd = 0.05f;
    glm::vec4 colorStart{1.0f};
    glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    ParticleShape shape = ParticleShape::Disc;
    float destroyAfter = 0.0f; // seconds after the first play; 0 keeps the object
    uint64_t seed = 0;         // 0: derived from the object, so runs repeat
};

// CPU particles in world space: death puffs, stun stars, pick-up sparkles.
// Simulated on the scaled clock in Update; drawn as camera-facing sprites.
class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleSettings& settings) : settings(settings) {}

    ParticleSettings settings;

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    // Advances the effect by `seconds` (Update calls it with the frame time).
    void Simulate(float seconds);
    // Sprites as the particle shader reads them (see BuiltinShaders.cpp).
    void AppendVertices(std::vector<Vertex>& out) const;

    // The default material for the shape; set `material` to override.
    static std::shared_ptr<Material> MaterialFor(ParticleShape shape);
    std::shared_ptr<Material> material;

    void Awake() override;
    void Update() override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    glm::vec3 RandomDirection();

    std::vector<Particle> particles;
    Random random;
    bool seeded = false;
    bool playing = false;
    float emitTime = 0.0f;
    float emitCarry = 0.0f;
    float lifeTime = 0.0f;
    bool destroyRequested = false;
};

} // namespace pombel
