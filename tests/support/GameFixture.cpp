/*
 * Builds the world that game tests run in and lets them watch what the game saves. The fixture
 * owns the store and lends it to each world through a wrapper that passes calls on and reports
 * writes to the fixture's hooks, so Relaunch can replace the world and keep the saved game. Events
 * logged by the game are read back from the analytics queue.
 */
#include "tests/support/GameFixture.h"

#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"

namespace pombel::test {

namespace {

// The world borrows the fixture's store so that it outlives relaunches.
class BorrowedStore final : public KeyValueStore {
public:
    using CommitHook = std::function<void(const std::vector<std::string>&)>;

    // The hooks are held by reference, so a test can set them after the world was made. CommitHook
    // must stay the exact type of the fixture's member: another type would be converted to a
    // temporary, and the reference would outlive it.
    BorrowedStore(KeyValueStore& inner, const std::function<void(std::string_view)>& onWrite,
                  const CommitHook& onCommit)
        : inner(inner), onWrite(onWrite), onCommit(onCommit) {}
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return inner.GetInt(key, d); }
    std::string GetString(std::string_view key, const std::string& d) const override {
        return inner.GetString(key, d);
    }
    void SetInt(std::string_view key, int32_t value) override {
        inner.SetInt(key, value);
        Written(key);
    }
    void SetString(std::string_view key, std::string_view value) override {
        inner.SetString(key, value);
        Written(key);
    }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    // The whole batch is in the store before a hook runs. A batch that sets a, deletes b and sets
    // c reports a, then c, then one commit of both; deletions are not reported.
    void Apply(const StoreBatch& batch) override {
        inner.Apply(batch);
        std::vector<std::string> keys;
        for (const StoreChange& change : batch.Changes()) {
            if (change.kind != StoreChange::Kind::SetInt &&
                change.kind != StoreChange::Kind::SetText)
                continue;
            keys.push_back(change.key);
            if (onWrite) onWrite(change.key);
        }
        if (onCommit) onCommit(keys);
    }
    std::vector<StoreEntry> Entries() const override { return inner.Entries(); }
    StoreTicket LastTicket() const override { return inner.LastTicket(); }
    bool IsCommitted(StoreTicket ticket) const override { return inner.IsCommitted(ticket); }
    bool WaitCommitted(StoreTicket ticket) override { return inner.WaitCommitted(ticket); }

private:
    // A single write is a commit of its own, with one key.
    void Written(std::string_view key) {
        if (onWrite) onWrite(key);
        if (onCommit) onCommit({std::string(key)});
    }

    KeyValueStore& inner;
    const std::function<void(std::string_view)>& onWrite;
    const CommitHook& onCommit;
};

} // namespace

GameFixture::GameFixture() : store(std::make_unique<MemoryStore>()) {
    Relaunch();
}

GameFixture::~GameFixture() {
    world.reset();
}

void GameFixture::Relaunch() {
    // The old world must be gone before the next one is built, as both use the same queue file.
    world.reset();
    world = std::make_unique<World>(7);
    world->AddSystem<StoreService>().Install(
        std::make_unique<BorrowedStore>(*store, onStoreWrite, onStoreCommit));
    AnalyticsDef analytics;
    analytics.queue.path = folder.Path() / "events.db";
    analytics.clock = [] { return int64_t{1'700'000'000'000}; };
    world->AddSystem<AnalyticsSystem>(std::move(analytics), nullptr);
}

KeyValueStore& GameFixture::GetStore() {
    return *store;
}

AnalyticsSystem& GameFixture::GetAnalytics() {
    // The reference ends with its world, so fetch it again after Relaunch.
    return *world->GetSystem<AnalyticsSystem>();
}

std::vector<std::string> GameFixture::EventNames() {
    std::vector<std::string> names;
    for (const StoredEvent& e : GetAnalytics().Queue().All()) {
        if (e.service == "app_events") names.push_back(e.name);
    }
    return names;
}

nlohmann::json GameFixture::LastEvent(const std::string& name) {
    // Starts as an empty object, not null, so a test can look up keys even when nothing matched;
    // later matches overwrite earlier ones.
    nlohmann::json found = nlohmann::json::object();
    for (const StoredEvent& e : GetAnalytics().Queue().All()) {
        if (e.name == name) found = e.parameters;
    }
    return found;
}

} // namespace pombel::test
