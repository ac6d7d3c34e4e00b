#pragma once

namespace pombel {

class World;

// An engine service that the world drives each frame (tweens, routines,
// physics, audio...). Systems run in ascending `Order()`; ties keep the
// order in which they were added.
class System {
public:
    virtual ~System() = default;

    virtual int Order() const { return 0; }
    // After the components' physics-step callbacks, once per fixed step.
    virtual void FixedStep(World&, float /*fixedDeltaTime*/) {}
    // After the components' frame updates.
    virtual void Update(World&) {}
    // After the components' late updates.
    virtual void LateUpdate(World&) {}
    // After deferred destroys and scene loads, when the frame is settled.
    virtual void EndOfFrame(World&) {}
};

} // namespace pombel
