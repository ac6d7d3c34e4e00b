// The behaviour every store shares, run over MemoryStore and SqliteStore.
// Reopen() closes and reopens a SqliteStore on its file (nothing for the
// memory store), so each check also holds for what was read back from disk.
#include "engine/core/LogCapture.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pombel {
namespace {

struct MemoryStoreMaker {
    MemoryStore store;

    KeyValueStore& Store() { return store; }
    void Reopen() {}
};

// The folder is declared before the store and so destroyed after it, which means the database file
// is let go before its folder is removed.
struct SqliteStoreMaker {
    test::TempFolder folder;
    SqliteStore store;

    SqliteStoreMaker() {
        EXPECT_EQ(store.Open(folder / "store.db"), SqliteStore::OpenResult::Opened);
    }
    KeyValueStore& Store() { return store; }
    // The same SqliteStore object is closed and opened again, so references to it held by the
    // fixture and the tests stay valid.
    void Reopen() {
        store.Close();
        EXPECT_EQ(store.Open(folder / "store.db"), SqliteStore::OpenResult::Opened);
    }
};

template <typename Maker> class KeyValueStoreTest : public ::testing::Test {
protected:
    // A logged error fails the test even if all the values read back correctly.
    void TearDown() override { EXPECT_EQ(log.Count(LogLevel::Error), 0u); }

    // Declared ahead of maker, so that it exists before the store is opened and until after the
    // store is destroyed.
    LogCapture log;
    Maker maker;
    // Bound from maker, so it has to come after it.
    KeyValueStore& store = maker.Store();
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class StoreNames {
public:
    // Gives the typed suites readable names in place of an index. The int is that index and is not
    // needed.
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(KeyValueStoreTest, StoreMakers, StoreNames);

// The type stays at StoreEntry's default, so comparisons with Entries() count on that default
// being the int type.
StoreEntry IntEntry(std::string key, int32_t value) {
    StoreEntry entry;
    entry.key = std::move(key);
    entry.intValue = value;
    return entry;
}

StoreEntry TextEntry(std::string key, std::string value) {
    StoreEntry entry;
    entry.key = std::move(key);
    entry.type = StoreValueType::Text;
    entry.textValue = std::move(value);
    return entry;
}

TYPED_TEST(KeyValueStoreTest, AbsentKeysReadAsTheirDefaults) {
    // The fixture is a dependent base class inside a typed test, so its members need this->. The
    // local reference spares the rest of the body from it.
    KeyValueStore& store = this->store;
    EXPECT_FALSE(store.HasKey("Gutos"));
    EXPECT_EQ(store.GetInt("Gutos"), 0);
    EXPECT_EQ(store.GetInt("Gutos", 42), 42);
    EXPECT_EQ(store.GetInt("Gutos", -7), -7);
    EXPECT_EQ(store.GetString("PlayerName"), "");
    EXPECT_EQ(store.GetString("PlayerName", "Pombel0001"), "Pombel0001");
    // Reading with a default must not create the key.
    EXPECT_TRUE(store.Entries().empty());
}

TYPED_TEST(KeyValueStoreTest, SetValuesAreThereAndReadBack) {
    KeyValueStore& store = this->store;
    store.SetInt("Gutos", 250);
    store.SetString("PlayerName", "Pombel0007");
    store.SetString("UnlockedBattlePassItems", "");
    store.SetString("EmptyView", std::string_view()); // an empty view with no data at all
    this->maker.Reopen();

    EXPECT_TRUE(store.HasKey("Gutos"));
    EXPECT_TRUE(store.HasKey("PlayerName"));
    EXPECT_TRUE(store.HasKey("UnlockedBattlePassItems")); // an empty text is still a value
    // The defaults here differ from the stored values, so a read that misses cannot pass by
    // chance.
    EXPECT_EQ(store.GetInt("Gutos", 1), 250);
    EXPECT_EQ(store.GetString("PlayerName", "x"), "Pombel0007");
    EXPECT_EQ(store.GetString("UnlockedBattlePassItems", "x"), "");
    EXPECT_EQ(store.GetString("EmptyView", "x"), "");
    EXPECT_FALSE(store.HasKey("gutos")); // keys are case-sensitive
}

TYPED_TEST(KeyValueStoreTest, AValueOfTheOtherTypeReadsAsTheDefault) {
    KeyValueStore& store = this->store;
    store.SetInt("Level", 3);
    store.SetString("Digits", "12"); // no conversion, even for a text that looks like a number
    this->maker.Reopen();

    // The fallback is used although the key exists, because its value has the other type.
    EXPECT_EQ(store.GetString("Level"), "");
    EXPECT_EQ(store.GetString("Level", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("Digits"), 0);
    EXPECT_EQ(store.GetInt("Digits", -5), -5);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("Digits"), "12");
}

TYPED_TEST(KeyValueStoreTest, SettingTheOtherTypeReplacesTheValue) {
    KeyValueStore& store = this->store;
    store.SetInt("Selected", 4);
    store.SetString("Selected", "Forest");
    this->maker.Reopen();
    EXPECT_EQ(store.GetInt("Selected", -1), -1);
    EXPECT_EQ(store.GetString("Selected"), "Forest");
    // A key has one value whatever its type. A store with a separate place for ints and texts
    // would list Selected twice here.
    EXPECT_EQ(store.Entries(), std::vector<StoreEntry>{TextEntry("Selected", "Forest")});

    // The same again from text to int, since the two directions could fail independently.
    store.SetInt("Selected", 9);
    this->maker.Reopen();
    EXPECT_EQ(store.GetString("Selected", "none"), "none");
    EXPECT_EQ(store.Entries(), std::vector<StoreEntry>{IntEntry("Selected", 9)});
}

TYPED_TEST(KeyValueStoreTest, Int32LimitsRoundTrip) {
    KeyValueStore& store = this->store;
    // The value is also part of the key, as in "v-1", so the five entries stay apart and a mix-up
    // between them would show.
    const int32_t values[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                              std::numeric_limits<int32_t>::max()};
    for (int32_t value : values)
        store.SetInt("v" + std::to_string(value), value);
    this->maker.Reopen();
    for (int32_t value : values) {
        // A default unlike any of the values, so a failed read shows.
        EXPECT_EQ(store.GetInt("v" + std::to_string(value), 12345), value);
    }
}

TYPED_TEST(KeyValueStoreTest, DeleteKeyRemovesThatKeyOnly) {
    KeyValueStore& store = this->store;
    store.SetInt("Gutos", 10);
    store.SetString("CurrentGear", "weapon_default");
    store.DeleteKey("Gutos");
    store.DeleteKey("NeverSet"); // deleting an absent key is harmless
    this->maker.Reopen();

    EXPECT_FALSE(store.HasKey("Gutos"));
    EXPECT_EQ(store.GetInt("Gutos", 3), 3);
    // Comparing the whole list also shows that deleting NeverSet left no entry behind.
    EXPECT_EQ(store.Entries(), std::vector<StoreEntry>{TextEntry("CurrentGear", "weapon_default")});
}

TYPED_TEST(KeyValueStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    KeyValueStore& store = this->store;
    store.SetInt("Gutos", 10);
    store.SetString("PlayerName", "Pombel0100");
    store.DeleteAll();
    // Reopening before the checks shows that the deletion reached the file and not just the open
    // store.
    this->maker.Reopen();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("PlayerName"));

    store.SetInt("Crowns", 2);
    EXPECT_EQ(store.GetInt("Crowns"), 2);
}

TYPED_TEST(KeyValueStoreTest, EntriesAreSortedByKeyInByteOrder) {
    KeyValueStore& store = this->store;
    store.SetString("b", "2");
    // The first byte is 0xC3. Compared as a signed char it would be negative and sort before the
    // ASCII keys, so the store must compare unsigned bytes.
    store.SetInt("\xC3\xA4", 5); // a UTF-8 letter sorts after every ASCII key
    store.SetInt("B", 1);
    store.SetString("a b", "3");
    store.SetInt("a", 4);
    this->maker.Reopen();
    // B is 0x42 and a is 0x61, so the capital comes first. "a" is a prefix of "a b" and precedes
    // it, and b, 0x62, follows both. An order that ignores case would put B after the two.
    EXPECT_EQ(store.Entries(),
              (std::vector<StoreEntry>{IntEntry("B", 1), IntEntry("a", 4), TextEntry("a b", "3"),
                                       TextEntry("b", "2"), IntEntry("\xC3\xA4", 5)}));
}

TYPED_TEST(KeyValueStoreTest, KeysAndValuesAreStoredLiterally) {
    // The texts must differ from one another, since each becomes a key. The one with a nul inside
    // gives its length, 10, because building it from a plain C string would stop at the nul.
    const std::string texts[] = {
        "",
        "'",
        "O'Brien",
        "\"quoted\"",
        "x'); DROP TABLE entries; --",
        "'; DELETE FROM entries WHERE '1'='1",
        "?1",
        ":key",
        "%_*",
        "NULL",
        "12",
        " 7 ",
        "1.5e3",
        "P\xC3\xB6mbel \xE2\x9C\x93",
        std::string("nul\0inside", 10),
        "line\nbreak\ttab",
        std::string(100000, 'g'), // larger than a database page
    };
    KeyValueStore& store = this->store;
    // An ordinary entry that must survive, in case one of the texts ran as SQL.
    store.SetInt("Gutos", 77);
    // Using the text as key and as value puts both through the same test.
    for (const std::string& text : texts)
        store.SetString(text, text);
    this->maker.Reopen();

    for (const std::string& text : texts) {
        // The message is cut to 40 characters, or a failure on the longest text would print 100000
        // of them.
        EXPECT_TRUE(store.HasKey(text)) << text.substr(0, 40);
        EXPECT_EQ(store.GetString(text, "missing"), text) << text.substr(0, 40);
    }
    EXPECT_EQ(store.GetInt("Gutos"), 77);
    // The 17 texts plus Gutos make 18. A smaller number would mean that two keys had merged or
    // that entries had been deleted.
    EXPECT_EQ(store.Entries().size(), std::size(texts) + 1);
}

TYPED_TEST(KeyValueStoreTest, ABatchMakesItsWritesInOrder) {
    KeyValueStore& store = this->store;
    store.SetInt("Stale", 1);
    // Stale is deleted and then set again. Running the deletes after the sets would lose it, so
    // the order within the batch is part of the result.
    store.Apply(StoreBatch()
                    .SetInt("GamesCount", 0)
                    .SetString("PlayerName", "Pombel0001")
                    .SetInt("GamesCount", 3) // a key set twice keeps its last value
                    .DeleteKey("Stale")
                    .SetString("Stale", "back"));
    store.Apply(StoreBatch()); // an empty batch changes nothing
    this->maker.Reopen();
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{IntEntry("GamesCount", 3),
                                                        TextEntry("PlayerName", "Pombel0001"),
                                                        TextEntry("Stale", "back")}));
}

TYPED_TEST(KeyValueStoreTest, AddIntCountsOnFromTheStoredValueOrTheDefault) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; Max and Min are
        // constexpr and can be used without a capture.
        void (*before)(KeyValueStore& store);
        int32_t delta;
        int32_t defaultValue;
        int32_t expected;
    };
    // An absent key starts from the default: 1 + 1 = 2. At the limits the sum is clamped and does
    // not wrap: Max - 1 + 5 would pass the top by 4 and gives Max, and Min + 1 - 5 gives Min.
    const Case cases[] = {
        {"absent, from the default", [](KeyValueStore&) {}, 1, 1, 2},
        {"stored int", [](KeyValueStore& s) { s.SetInt("Count", 41); }, 1, 0, 42},
        {"text counts as the default", [](KeyValueStore& s) { s.SetString("Count", "7"); }, 1, 0,
         1},
        {"negative delta", [](KeyValueStore& s) { s.SetInt("Count", 3); }, -5, 0, -2},
        {"stops at the top", [](KeyValueStore& s) { s.SetInt("Count", Max - 1); }, 5, 0, Max},
        {"stops at the bottom", [](KeyValueStore& s) { s.SetInt("Count", Min + 1); }, -5, 0, Min},
    };
    KeyValueStore& store = this->store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the key Count, so each has to start from an empty store.
        store.DeleteAll();
        c.before(store);
        // AddInt returns the new value; the read after reopening checks that the same number was
        // stored.
        EXPECT_EQ(store.AddInt("Count", c.delta, c.defaultValue), c.expected);
        this->maker.Reopen();
        EXPECT_EQ(store.GetInt("Count", 12345), c.expected);
    }
}

TYPED_TEST(KeyValueStoreTest, EveryWriteIsCommittedOnceFlushed) {
    KeyValueStore& store = this->store;
    EXPECT_TRUE(store.IsCommitted(0)); // no write at all
    // Nothing is checked between the writes and the flush, because when a write commits by itself
    // may differ from store to store.
    store.SetInt("Gutos", 1);
    const StoreTicket first = store.LastTicket();
    store.SetInt("Gutos", 2);
    EXPECT_TRUE(store.Flush());
    // The first write has been overwritten by the second, but its ticket must still count as
    // committed.
    EXPECT_TRUE(store.IsCommitted(first));
    EXPECT_TRUE(store.IsCommitted(store.LastTicket()));
}

} // namespace
} // namespace pombel
