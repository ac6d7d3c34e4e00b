/*
 * Pins down the comma-separated id text that is kept in the store, where appending to an empty
 * list leaves a leading comma, splitting keeps the empty entry this makes, and the readers skip
 * it.
 */
#include "game/progression/IdList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"

namespace pombel {
namespace {

using Ids = std::vector<std::string>;

TEST(IdList, AppendingToAnEmptyListLeavesALeadingComma) {
    std::string list;
    list = IdList::Append(list, "A");
    EXPECT_EQ(list, ",A");
    list = IdList::Append(list, "B");
    EXPECT_EQ(list, ",A,B");
    EXPECT_EQ(IdList::Append("weapon_default,head_default", "hat"),
              "weapon_default,head_default,hat");
}

TEST(IdList, SplitKeepsEveryEmptyEntry) {
    // Empty text splits into one empty entry, not into none; NonEmptyIds is the reader that gives
    // an empty result for it.
    EXPECT_EQ(IdList::Split(""), Ids{""});
    EXPECT_EQ(IdList::Split(",A,B"), (Ids{"", "A", "B"}));
    EXPECT_EQ(IdList::Split("A,,B,"), (Ids{"A", "", "B", ""}));
    EXPECT_EQ(IdList::Join(IdList::Split("A,,B,")), "A,,B,") << "split and join round-trip";
}

TEST(IdList, ReadersSkipEmptyEntriesAndMatchWholeIds) {
    EXPECT_EQ(IdList::NonEmptyIds(",A,,B,"), (Ids{"A", "B"}));
    EXPECT_TRUE(IdList::NonEmptyIds("").empty());
    EXPECT_TRUE(IdList::Contains(",bp_02,bp_03", "bp_03"));
    EXPECT_FALSE(IdList::Contains(",bp_02,bp_03", "bp_0")) << "no prefix matches";
    // The id is compared with whole entries, and no entry can hold a comma, so "bp_02," matches
    // nothing.
    EXPECT_FALSE(IdList::Contains("bp_02", "bp_02,"));
}

TEST(IdList, AppendSavedWritesThroughToTheStore) {
    MemoryStore store;
    IdList::AppendSaved(store, "UnlockedBattlePassItems", "A");
    IdList::AppendSaved(store, "UnlockedBattlePassItems", "B");
    EXPECT_EQ(store.GetString("UnlockedBattlePassItems"), ",A,B");
}

} // namespace
} // namespace pombel
