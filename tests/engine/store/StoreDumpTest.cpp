/*
 * Pins the exact JSON text made from a store, compared as a whole, so any change to indentation,
 * key order or escaping fails here.
 */
#include "engine/store/StoreDump.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace pombel {
namespace {

TEST(StoreDump, PrintsEveryKeySortedWithItsTypeAndValue) {
    MemoryStore store;
    store.SetString("PlayerName", "Pombel0007");
    store.SetInt("Gutos", 250);
    // Keys go in unsorted, and the lowest 32-bit value checks that the sign and full range
    // survive.
    store.SetInt("AccumulatedExperience", std::numeric_limits<int32_t>::min());
    store.SetString("UnlockedBattlePassItems", ",bp_1");
    store.SetString("Quote", "say \"hi\"\n");
    store.SetInt("Crowns", -3);

    EXPECT_EQ(DumpStoreJson(store), R"({
  "AccumulatedExperience": {
    "type": "int",
    "value": -2147483648
  },
  "Crowns": {
    "type": "int",
    "value": -3
  },
  "Gutos": {
    "type": "int",
    "value": 250
  },
  "PlayerName": {
    "type": "text",
    "value": "Pombel0007"
  },
  "Quote": {
    "type": "text",
    "value": "say \"hi\"\n"
  },
  "UnlockedBattlePassItems": {
    "type": "text",
    "value": ",bp_1"
  }
})");
}

TEST(StoreDump, AnEmptyStoreIsAnEmptyObject) {
    MemoryStore store;
    EXPECT_EQ(DumpStoreJson(store), "{}");
}

TEST(StoreDump, BytesThatAreNotUtf8AreReplacedNotFatal) {
    MemoryStore store;
    // 0xFF never occurs in UTF-8 and 0xC3 lacks its second byte. Each turns into U+FFFD, the bytes
    // EF BF BD, in keys as well as values.
    store.SetString("Name\xFF", "a\xC3");
    EXPECT_EQ(DumpStoreJson(store), "{\n  \"Name\xEF\xBF\xBD\": {\n    \"type\": \"text\",\n"
                                    "    \"value\": \"a\xEF\xBF\xBD\"\n  }\n}");
}

} // namespace
} // namespace pombel
