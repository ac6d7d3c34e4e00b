#pragma once

namespace pombel {
class KeyValueStore;
class World;
} // namespace pombel

namespace pombel::test {

// A returning player's menu, so the tests of other screens start with
// nothing over them (the first-start overlays have tests of their own).

// The fighter was named: the first-start name panel stays away. Before the
// menu loads.
void MarkNamed(KeyValueStore& store);

// The first level's reward, which a first start queues, was collected: the
// saved list holds it and the menu's queue is emptied. After the menu loads.
void MarkFirstRewardCollected(World& world, KeyValueStore& store);

} // namespace pombel::test
