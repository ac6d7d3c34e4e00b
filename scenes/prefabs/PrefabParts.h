#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/ParticleEffect.h"

namespace pombel {

class Material;
class Mesh;
class SceneObject;
class World;

// Small steps every template builder takes.

// A child object of `parent` at a local position.
SceneObject& AddPart(SceneObject& parent, std::string_view name, glm::vec3 localPosition = {});
// Draws `mesh` on `object`; without a material, the default lit one. Model
// parts cast no shadow of their own: one blob per model reads better.
void AddMesh(SceneObject& object, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material = nullptr);
// A child "Shadow" that draws only a blob shadow of `radius` on the ground.
SceneObject& AddBlobShadow(SceneObject& parent, float radius);
// The white puff a struck monster leaves: one burst, played when asked.
ParticleSettings DeathPuffSettings();
// The index of a physics layer, defined on first use.
int PhysicsLayer(World& world, std::string_view name);

} // namespace pombel
