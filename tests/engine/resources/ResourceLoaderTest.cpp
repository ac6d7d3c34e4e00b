/*
 * Writes JSON files into a temporary folder and loads them back, checking which records arrive, in
 * what order, and what is logged. An untyped load gives each record's path and parsed data; a
 * typed load also passes the record through a parser, which returns a value, returns nullopt or
 * throws. In both, a bad record costs itself and one error naming its file, while the rest still
 * load.
 */
#include "engine/resources/ResourceLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using test::TempFolder;

// Keeps the order of the records, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> RelativePaths(const std::vector<ResourceRecord>& records) {
    std::vector<std::string> out;
    for (const ResourceRecord& r : records)
        out.push_back(r.relativePath);
    return out;
}

TEST(ResourceLoader, LoadsEveryJsonRecordSortedByRelativePathBytes) {
    TempFolder dir;
    // Written out of order on purpose; the file system's order must not leak.
    for (const char* name :
         {"Items/b.json", "Items/Weapons/Axe.json", "Items/a.json", "Items/B.json",
          "Items/Weapons/axe.json", "Items/a b.json", "Items/_x.json", "Items/Deep/er/z.json",
          "Items/notes.txt", "Items/a.json.bak", "Other/c.json"}) {
        dir.Write(name, std::string(R"({"name": ")") + name + "\"}");
    }
    const ResourceLoader loader(dir.Path());
    // Eight of the eleven files qualify: notes.txt and a.json.bak have the wrong extension, and
    // Other/c.json lies outside the requested folder.
    const std::vector<ResourceRecord> records = loader.LoadAll("Items");
    // Bytes put capitals before the underscore and the underscore before small letters, so B.json
    // leads and _x.json sits between Weapons and a. "a b.json" precedes "a.json" because a space
    // (0x20) sorts below a dot (0x2E).
    EXPECT_EQ(
        RelativePaths(records),
        (std::vector<std::string>{"B.json", "Deep/er/z.json", "Weapons/Axe.json",
                                  "Weapons/axe.json", "_x.json", "a b.json", "a.json", "b.json"}));
    // Each file holds the name it was written under, so this shows that the data stayed with its
    // path through the sort.
    EXPECT_EQ(records.at(2).data.at("name"), "Items/Weapons/Axe.json");
    EXPECT_EQ(records.at(2).Name(), "Axe");
    EXPECT_EQ(records.at(2).file, dir.Path() / "Items/Weapons/Axe.json");
    EXPECT_EQ(loader.ListRecords("Items"), RelativePaths(records));
}

TEST(ResourceLoader, MalformedRecordIsSkippedWithItsFileNamed) {
    TempFolder dir;
    dir.Write("Shop/1.json", R"({"id": 1})");
    // Ends after the comma, so the parser runs out of text inside the object. The empty file below
    // fails as well, since no text at all is not valid JSON.
    const auto broken = dir.Write("Shop/2.json", R"({"id": 2,)");
    const auto empty = dir.Write("Shop/3.json", "");
    dir.Write("Shop/4.json", R"({"id": 4})");
    LogCapture log;
    const std::vector<ResourceRecord> records = ResourceLoader(dir.Path()).LoadAll("Shop");
    EXPECT_EQ(RelativePaths(records), (std::vector<std::string>{"1.json", "4.json"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, broken.string() + " skipped"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, empty.string() + " skipped"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "parse error"));
}

class MalformedRecord : public ::testing::TestWithParam<test::MalformedJson> {};

TEST_P(MalformedRecord, IsSkippedWithOneErrorNamingItsFileAndTheOthersLoad) {
    TempFolder dir;
    dir.Write("Shop/a.json", R"({"id": 1})");
    const auto bad = dir.Write("Shop/b.json", GetParam().text);
    dir.Write("Shop/c.json", R"({"id": 3})");
    LogCapture log;
    const ResourceLoader loader(dir.Path());
    EXPECT_EQ(RelativePaths(loader.LoadAll("Shop")),
              (std::vector<std::string>{"a.json", "c.json"}));
    // The typed load goes over the same files again, and its parser just sees records that parsed,
    // so the result is 1 and 3.
    const auto ids = loader.LoadAll<int>(
        "Shop", [](const nlohmann::json& json) { return std::optional(json.at("id").get<int>()); });
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // One bad file and two loads, untyped and typed, make two errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "once per load";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, bad.string() + " skipped"));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "secret"));
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedRecord, ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

TEST(ResourceLoader, MissingFolderWarnsAndGivesNothing) {
    TempFolder dir;
    LogCapture log;
    EXPECT_TRUE(ResourceLoader(dir.Path()).LoadAll("Achievements").empty());
    // A folder that is not there is a warning, unlike a path that leaves the root, which is an
    // error.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Achievements"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(ResourceLoader, FolderMayNotLeaveTheRoot) {
    TempFolder dir;
    // A real record beside the root: without it, an empty result could simply mean that nothing
    // was there to find.
    dir.Write("outside/secret.json", "{}");
    const ResourceLoader loader(dir.Path() / "resources");
    // Covers a direct climb, an absolute path, which would replace the root when joined to it, an
    // empty name, and a path that starts inside but resolves to ../outside.
    for (const char* folder : {"../outside", "/etc", "", "Items/../../outside"}) {
        // A new capture for each folder, so the count of 1 holds for every case by itself.
        LogCapture log;
        EXPECT_TRUE(loader.LoadAll(folder).empty()) << folder;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << folder;
    }
}

struct Item {
    std::string id;
    int price = 0;
};

// Parsers the game writes: nullopt for a soft rejection, throws for a hard one.
std::optional<Item> ParseItem(const nlohmann::json& json) {
    Item item;
    // Throws the JSON library's own exceptions: at() when the key is missing, get() when the value
    // is not a string. The loader has to handle these besides ResourceParseError.
    item.id = json.at("id").get<std::string>();
    // The default of 0 covers a missing price only; one of the wrong type, such as "ten", still
    // throws.
    item.price = json.value("price", 0);
    // Checked before the empty id, so a record with both problems is rejected by the exception and
    // its message.
    if (item.price < 0) throw ResourceParseError("price must not be negative");
    if (item.id.empty()) return std::nullopt;
    return item;
}

TEST(ResourceLoader, TypedParseKeepsGoodRecordsAndNamesTheRejected) {
    TempFolder dir;
    dir.Write("Items/a.json", R"({"id": "hat", "price": 10})");
    const auto negative = dir.Write("Items/b.json", R"({"id": "cap", "price": -1})");
    const auto missing = dir.Write("Items/c.json", R"({"price": 3})");
    const auto wrongType = dir.Write("Items/d.json", R"({"id": 7})");
    const auto empty = dir.Write("Items/e.json", R"({"id": ""})");
    dir.Write("Items/f.json", R"({"id": "boots"})");
    LogCapture log;
    const std::vector<Item> items = ResourceLoader(dir.Path()).LoadAll<Item>("Items", ParseItem);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "hat");
    EXPECT_EQ(items[0].price, 10);
    EXPECT_EQ(items[1].id, "boots");
    // Four records fail in four ways: b throws ResourceParseError, c lacks its id, d has a number
    // as id, and e is turned down with nullopt.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                      negative.string() + " skipped: price must not be negative"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, missing.string() + " skipped"));
    // The key's name comes from the JSON library's message for the missing field, so the log must
    // pass that text on.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'id'"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, wrongType.string() + " skipped"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                      empty.string() + " skipped: rejected by its parser"));
}

TEST(ResourceLoader, WhateverATypedParserThrowsRejectsOnlyThatRecord) {
    TempFolder dir;
    const auto wrongType = dir.Write("Items/a.json", R"({"id": "hat", "price": "ten"})");
    const auto odd = dir.Write("Items/b.json", R"({"id": "odd"})");
    dir.Write("Items/c.json", R"({"id": "cap"})");
    LogCapture log;
    const auto items =
        ResourceLoader(dir.Path())
            .LoadAll<Item>("Items", [](const nlohmann::json& json) -> std::optional<Item> {
                // A handler for std::exception would let an int through, so the loader needs a
                // catch-all to keep this from ending the whole load.
                if (json.at("id") == "odd") throw 42; // not even an exception class
                return ParseItem(json);
            });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "cap");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, wrongType.string() + " skipped"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, odd.string() + " skipped"));
}

TEST(ResourceLoader, TypedParseCanReadTheWholeRecord) {
    TempFolder dir;
    dir.Write("Items/Gear/Helmet.json", R"({"price": 5})");
    const auto named =
        ResourceLoader(dir.Path())
            .LoadAll<Item>("Items", [](const ResourceRecord& record) -> std::optional<Item> {
                // Taking the ResourceRecord instead of bare JSON gives the parser the file's name:
                // Gear/Helmet.json has no id field, and "Helmet" becomes its id.
                return Item{record.Name(), record.data.at("price").get<int>()};
            });
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].id, "Helmet");
}

} // namespace
} // namespace pombel
