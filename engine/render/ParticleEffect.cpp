/*
 * Simulates short-lived sprites on the CPU and turns them into triangles. Play restarts the
 * emission clock and emits the burst; Update then feeds frame time to Simulate, which ages and
 * moves the live particles, drops the expired ones and adds new ones through Emit. AppendVertices
 * only reads the particles, so several cameras can draw the same step. Random values come from one
 * generator seeded on first use, so adding or reordering draws changes how a given seed looks.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

namespace pombel {

namespace {
// Odd, so different creation indices stay different after the 64-bit multiplication wraps.
constexpr uint64_t SeedMix = 0x9E3779B97F4A7C15ull;
constexpr float ShapeDisc = 0.0f, ShapeStar = 1.0f, ShapeSquare = 2.0f;
} // namespace

// The materials are built on the first call and shared from then on, so a change made to one shows
// in every effect using that shape's default.
std::shared_ptr<Material> ParticleEffect::MaterialFor(ParticleShape shape) {
    static const auto make = [](float value) {
        auto m = Material::Create(BuiltinShader::Particle, "Particles");
        m->SetFloat("_Shape", value);
        return m;
    };
    static const std::shared_ptr<Material> disc = make(ShapeDisc), star = make(ShapeStar),
                                           square = make(ShapeSquare);
    switch (shape) {
    case ParticleShape::Star:
        return star;
    case ParticleShape::Square:
        return square;
    case ParticleShape::Disc:
        return disc;
    }
    // Reached only by a value outside the enum.
    return disc;
}

void ParticleEffect::Awake() {
    if (settings.playOnAwake) Play();
}

void ParticleEffect::Update() {
    Simulate(GetTime().deltaTime);
}

void ParticleEffect::Play() {
    if (!seeded) {
        // The + 1 keeps creation index 0 from producing a seed of 0.
        random.Seed(settings.seed ? settings.seed : Object().CreationIndex() * SeedMix + 1);
        seeded = true;
    }
    playing = true;
    // lifeTime is not reset here, so playing again does not postpone destroyAfter.
    emitTime = 0.0f;
    emitCarry = 0.0f;
    Emit(settings.burstCount);
}

void ParticleEffect::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

glm::vec3 ParticleEffect::RandomDirection() {
    // Uniform on the sphere, then folded or narrowed to the chosen spread.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    // Heights drawn evenly from -1 to 1 cover a sphere's area evenly, and r is the circle's radius
    // at that height: z = 0.6 gives r = 0.8. The max keeps rounding from putting a negative number
    // under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 d(r * std::cos(a), z, r * std::sin(a));
    switch (settings.direction) {
    case EmitDirection::Sphere:
        break;
    case EmitDirection::Hemisphere:
        d.y = std::abs(d.y);
        break;
    case EmitDirection::Cone: {
        const float maxAngle = glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f));
        const float cosMax = std::cos(maxAngle);
        // Even heights between cos(angle) and 1 spread evenly over the cap: a 60 degree cone draws
        // y from 0.5 to 1. The turn a is reused from above.
        const float y = random.Range(cosMax, 1.0f);
        const float s = std::sqrt(std::max(0.0f, 1.0f - y * y));
        d = glm::vec3(s * std::cos(a), y, s * std::sin(a));
        break;
    }
    }
    return d;
}

void ParticleEffect::Emit(int count) {
    if (!seeded) {
        random.Seed(settings.seed ? settings.seed : Object().CreationIndex() * SeedMix + 1);
        seeded = true;
    }
    const glm::vec3 origin = GetTransform().Position();
    // At maxParticles the rest of the request is dropped, not queued; a count of zero or less
    // emits nothing.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < settings.maxParticles; ++i) {
        const glm::vec3 direction = RandomDirection();
        Particle p;
        p.position = origin + direction * random.Range(0.0f, settings.spawnRadius);
        p.velocity = direction * random.Range(settings.speedMin, settings.speedMax);
        p.age = 0.0f;
        // The floor keeps AppendVertices from dividing by a zero lifetime.
        p.lifetime = std::max(random.Range(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
        particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float seconds) {
    // A stopped clock freezes everything, including the destroyAfter countdown.
    if (seconds <= 0.0f) return;
    lifeTime += seconds;
    for (Particle& p : particles) {
        p.age += seconds;
        p.velocity += settings.gravity * seconds;
        // Drag 1.5 over 0.1 s keeps 0.85 of the velocity; the max stops a long step from reversing
        // it.
        p.velocity *= std::max(0.0f, 1.0f - settings.drag * seconds);
        p.position += p.velocity * seconds;
    }
    // Expired particles go before emission, which frees their room under maxParticles.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing) {
        emitTime += seconds;
        if (settings.emissionRate > 0.0f) {
            // Fractions carry over between frames: a rate of 10 over 0.25 s adds 2.5, so two are
            // emitted and 0.5 waits.
            emitCarry += settings.emissionRate * seconds;
            const int whole = static_cast<int>(emitCarry);
            emitCarry -= static_cast<float>(whole);
            Emit(whole);
        }
        if (emitTime >= settings.duration) {
            if (settings.looping) {
                // Keeps the overshoot so loops stay on time. A step spanning several loops still
                // gives one burst: 2.5 s at duration 1 leaves 0.5.
                emitTime = std::fmod(emitTime, std::max(settings.duration, 1e-3f));
                Emit(settings.burstCount);
            } else {
                playing = false;
            }
        }
    }
    if (settings.destroyAfter > 0.0f && lifeTime >= settings.destroyAfter && !destroyRequested) {
        destroyRequested = true;
        Object().Destroy();
    }
}

void ParticleEffect::AppendVertices(std::vector<Vertex>& out) const {
    static constexpr glm::vec2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Particle& p : particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
        const glm::vec4 color = settings.colorStart + (settings.colorEnd - settings.colorStart) * t;
        for (const glm::vec2& c : corners) {
            // All six vertices sit at the particle's centre; the corner and size travel beside it
            // for the shader to widen the sprite. The uv maps corners from -1..1 to 0..1.
            out.push_back({p.position, {c.x, c.y, size}, color, (c + 1.0f) * 0.5f});
        }
    }
}

} // namespace pombel
