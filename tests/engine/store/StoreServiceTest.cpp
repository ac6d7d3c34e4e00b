/*
 * Checks that StoreService waits for the store's writes when one active scene replaces another,
 * and not when the first scene loads or an additive one joins. The service runs as a system of a
 * World and is given a store that passes its work on to a MemoryStore but counts each wait in an
 * int owned by the test. The test loads scenes, steps the world and compares the count after each
 * stage.
 */
#include "engine/store/StoreService.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

// Counts how often the service waits for the store's writes.
class CountingStore final : public KeyValueStore {
public:
    explicit CountingStore(int& waits) : waits(waits) {}
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return inner.GetInt(key, d); }
    std::string GetString(std::string_view key, const std::string& d) const override {
        return inner.GetString(key, d);
    }
    void SetInt(std::string_view key, int32_t value) override { inner.SetInt(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        inner.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    void Apply(const StoreBatch& batch) override { inner.Apply(batch); }
    std::vector<StoreEntry> Entries() const override { return inner.Entries(); }
    // With this ticket and IsCommitted answering true, no write is ever reported as pending, so
    // the count shows that the service asked for a wait, not that one was needed.
    StoreTicket LastTicket() const override { return 0; }
    bool IsCommitted(StoreTicket) const override { return true; }
    bool WaitCommitted(StoreTicket) override {
        ++waits;
        return true;
    }

private:
    MemoryStore inner;
    // A reference, because the store itself goes to the service in a unique_ptr and the test still
    // has to read the count.
    int& waits;
};

constexpr float Frame = 1.0f / 60.0f;

TEST(StoreService, AChangeOfTheActiveSceneWaitsForTheWritesMadeBefore) {
    World world;
    int waits = 0;
    world.AddSystem<StoreService>().Install(std::make_unique<CountingStore>(waits));
    world.Scenes().Register("First", [](Scene&) {});
    world.Scenes().Register("Second", [](Scene&) {});
    world.Scenes().Register("Overlay", [](Scene&) {});

    world.Scenes().Load("First");
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(waits, 0); // the first scene of a run is no change

    world.Scenes().Load("Overlay", LoadMode::Additive);
    world.Step(Frame);
    EXPECT_EQ(waits, 0); // the active scene stays

    world.Scenes().Load("Second");
    world.Step(Frame);
    EXPECT_EQ(waits, 1);
    // A further step without a load: the wait belongs to the change and must not repeat each
    // frame.
    world.Step(Frame);
    EXPECT_EQ(waits, 1);
}

} // namespace
} // namespace pombel
