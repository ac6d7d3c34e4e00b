/*
 * Forwards creation to the world and finds roots by scanning the world's whole object list, since
 * a Scene holds no list of its own objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace pombel {

SceneObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    return world->CreateObject(*this, std::move(objectName), parent);
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : world->Objects()) {
        if (&o->GetScene() == this && !o->GetTransform().Parent() && !o->IsDestroying()) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

} // namespace pombel
