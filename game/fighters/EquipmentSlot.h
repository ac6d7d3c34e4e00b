#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pombel {

// The sixteen gear attach points of a fighter model, stored as int in the
// item records. Each is a child transform named as the slot, riding on a
// bone, so gear hung there moves with the animation. At rest every point is
// turned like the model (+z forward, +y up): a weapon whose blade runs along
// its +z points forward from the hand.
enum class EquipmentSlot {
    Head = 0,
    RightShoulder = 1,
    LeftShoulder = 2,
    TopTorso = 3,
    LowTorso = 4,
    RightArm = 5,
    LeftArm = 6,
    RightWrist = 7,
    LeftWrist = 8,
    RightHand = 9,
    LeftHand = 10,
    Waist = 11,
    RightKnee = 12,
    LeftKnee = 13,
    RightFoot = 14,
    LeftFoot = 15,
};

inline constexpr int EquipmentSlotCount = 16;

// The attach point's object name, by slot value.
inline constexpr std::array<const char*, EquipmentSlotCount> EquipmentSlotNames = {
    "Head",      "RightShoulder", "LeftShoulder", "TopTorso",  "LowTorso", "RightArm",
    "LeftArm",   "RightWrist",    "LeftWrist",    "RightHand", "LeftHand", "Waist",
    "RightKnee", "LeftKnee",      "RightFoot",    "LeftFoot"};

constexpr const char* EquipmentSlotName(EquipmentSlot slot) {
    return EquipmentSlotNames[static_cast<size_t>(slot)];
}

// The slot of an int read from data; none when out of range.
constexpr std::optional<EquipmentSlot> EquipmentSlotFromInt(int value) {
    if (value < 0 || value >= EquipmentSlotCount) return std::nullopt;
    return static_cast<EquipmentSlot>(value);
}

constexpr std::optional<EquipmentSlot> EquipmentSlotFromName(std::string_view name) {
    for (int i = 0; i < EquipmentSlotCount; ++i) {
        if (name == EquipmentSlotNames[static_cast<size_t>(i)])
            return static_cast<EquipmentSlot>(i);
    }
    return std::nullopt;
}

} // namespace pombel
