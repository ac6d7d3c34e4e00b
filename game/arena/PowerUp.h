#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class Collider;
class SceneObject;
class Transform;

// What the three power-ups share. From creation the item's visual child
// spins and bobs; the first fighter whose body touches it (a collider
// tagged "Character", or the player's fighter, whose body is tagged
// "Player") takes it once, and the kind applies its effect. Items are made
// fresh by the spawner and destroyed when taken, never pooled.
class PowerUp : public Component {
public:
    static constexpr float SpinDegrees = -360.0f; // about its own vertical, each loop
    static constexpr float SpinSeconds = 2.0f;
    static constexpr float BobHeight = 0.2f; // above the item
    static constexpr float BobSeconds = 1.0f;
    static constexpr float TextRise = 5.0f; // the floating text's climb, world units
    static constexpr float TextSeconds = 2.0f;

    bool Taken() const { return taken; }

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) final;

    // Whether a collider is a fighter's body, the only thing that takes items.
    static bool IsFighterBody(const SceneObject& object);

protected:
    // The child that spins and bobs; null for none.
    virtual SceneObject* Visual() const = 0;
    // The item was taken by the fighter `taker` (its body's object):
    // effect, the spawner's count, the item's removal and the player's sound.
    virtual void Take(SceneObject& taker, bool byPlayer) = 0;
    // A copy of the text template at the item plus the template's own
    // offset, rising and fading out, then gone. "{amount}" in its text
    // becomes `amount`.
    void ReleaseText(const std::string& textPrefab, std::optional<int> amount = {});

private:
    bool taken = false;
};

} // namespace pombel
