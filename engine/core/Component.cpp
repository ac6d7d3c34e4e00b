#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace pombel {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
World& Component::GetWorld() const {
    return owner->GetWorld();
}
const Time& Component::GetTime() const {
    return owner->GetWorld().time;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The flag is stored even when no callback may run yet; `callbackEnabled` records which
    // callback came last, so the two alternate.
    if (!awoken || pendingAwake || dead || !owner->ActiveInHierarchy()) return;
    if (value && !callbackEnabled) {
        // Set before the call, so an OnEnable that disables its own component still gets its
        // OnDisable.
        callbackEnabled = true;
        OnEnable();
    } else if (!value && callbackEnabled) {
        callbackEnabled = false;
        OnDisable();
    }
}

// A component that keeps the base hook has nothing to do in that phase: the
// world drops it from the phase's list after this first call.
void Component::FixedUpdate() {
    idleHooks |= World::FixedHook;
}
void Component::Update() {
    idleHooks |= World::UpdateHook;
}
void Component::LateUpdate() {
    idleHooks |= World::LateHook;
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The game's own texts show a type by its bare name.
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string Component::ToString() const {
    return owner->Name() + " (" + TypeName() + ")";
}

void Component::Destroy(float delay) {
    owner->GetWorld().Destroy(*this, delay);
}

void Component::HandleMessage(std::string name, MessageHandler handler) {
    messageHandlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(const std::string& name, const std::any& value) {
    bool handled = false;
    // Copy: a handler may register further handlers.
    const auto handlers = messageHandlers;
    // All handlers of that name run, in the order they were registered.
    for (const auto& [handlerName, handler] : handlers) {
        if (handlerName == name) {
            handler(value);
            handled = true;
        }
    }
    return handled;
}

} // namespace pombel
