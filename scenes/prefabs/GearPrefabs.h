#pragma once

#include <string>
#include <vector>

#include "scenes/prefabs/GearParts.h"

namespace pombel {

class PrefabRegistry;

// The gear the catalogue's items hang on a fighter model: one template per
// look and attach point, named "<look>.<Point>" ("head_straw_hat.Head").
// Every root carries the Gear marker; weapons also carry Weapon, and their
// root is the grip with a trigger tagged "Weapon" along +z.
void RegisterGearPrefabs(PrefabRegistry& prefabs);
// Every gear template id, in registration order.
std::vector<std::string> GearPrefabIds();

// The looks of each kind, one builder per kind with its table of looks.
std::vector<GearTemplate> WeaponGearTemplates(); // hands
std::vector<GearTemplate> HeadGearTemplates();   // Head
std::vector<GearTemplate> ChestGearTemplates();  // torso, shoulders, arms, wrists
std::vector<GearTemplate> LegGearTemplates();    // Waist, knees
std::vector<GearTemplate> FeetGearTemplates();   // both feet

} // namespace pombel
