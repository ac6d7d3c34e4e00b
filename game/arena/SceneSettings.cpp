/*
 * Sets up an arena scene once at Start: it makes its own scene active, then passes its shadow,
 * clear-flag and background settings to the fighters present and the main camera, if any.
 */
#include "game/arena/SceneSettings.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/fighters/Character.h"

namespace pombel {

void SceneSettings::Start() {
    World& world = GetWorld();
    world.Scenes().SetActiveScene(Object().GetScene().Name());
    for (Character* fighter : world.FindObjectsOfType<Character>())
        fighter->SetActiveShadow(characterShadowsActive);
    if (Camera* camera = Camera::Main(world)) {
        camera->clearFlags = cameraClearFlags;
        camera->backgroundColor = cameraClearColor;
    }
}

} // namespace pombel
