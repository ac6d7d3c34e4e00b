#pragma once

namespace pombel {

class SceneObject;

// The three power-ups. Each root floats at the template's height with a
// trigger sphere, a blob shadow and the kind's component, and holds the
// visual child that spins and bobs: a golden star (root tagged "Star"), a
// round blue shield, an orange lightning bolt in a ring.
void BuildBonusExpItem(SceneObject& root);
void BuildInvulnerabilityItem(SceneObject& root);
void BuildSpeedBoostItem(SceneObject& root);

// The floating texts released when a star or a speed boost is taken: a
// world-space label facing the camera, placed by its template's position
// above the item. The star's wording holds "{amount}" for its worth.
void BuildBonusExpText(SceneObject& root);
void BuildSpeedBoostText(SceneObject& root);

} // namespace pombel
