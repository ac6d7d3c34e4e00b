#pragma once

#include <memory>

namespace pombel {

// Shared by an engine object and every Ref to it. The object owns the only
// strong pointer; once the object is freed every Ref reads as gone.
struct LifeToken {};
using WeakLife = std::weak_ptr<LifeToken>;

// Base of everything a Ref can point at (scene objects and components).
class Trackable {
public:
    Trackable() : life(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    WeakLife Life() const { return life; }

private:
    std::shared_ptr<LifeToken> life;
};

// A weak reference to a scene object or component. Reads as null once the
// target is destroyed; never dangles.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), life(target ? target->Life() : WeakLife{}) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* ptr = nullptr;
    WeakLife life;
};

} // namespace pombel
