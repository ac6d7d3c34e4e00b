#pragma once

namespace pombel {

// A state of a small state machine over owners of type T (a monster, a
// bot). A state holds no per-owner data: one instance serves every owner,
// and the owner is passed into every call.
template <typename T> class IState {
public:
    virtual ~IState() = default;
    virtual void Enter(T& owner) = 0;
    virtual void Update(T& owner) = 0;
    virtual void Exit(T& owner) = 0;
};

} // namespace pombel
