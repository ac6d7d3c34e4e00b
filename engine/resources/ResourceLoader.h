#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ResourceRecord.h"

namespace pombel {

// Loads the game's data assets: every *.json file under <root>/<folder>/,
// subfolders included, in one fixed order: sorted by the path relative to the
// folder, compared byte by byte ("Axe.json" < "Weapons/Bow.json" <
// "axe.json"). The order never depends on the file system.
//
// A record that is not valid JSON (numbers out of range and nesting deeper
// than JsonText::MaxDepth included), or that the typed parser rejects, is
// logged as an error naming its file and the reason, and skipped; the rest
// load. A missing folder is a warning and gives no records. Nothing a record
// holds makes loading throw.
class ResourceLoader {
public:
    static constexpr const char* RecordExtension = ".json";

    explicit ResourceLoader(std::filesystem::path root) : root(std::move(root)) {}

    const std::filesystem::path& Root() const { return root; }

    // `folder` is relative to the root and may not climb out of it.
    std::vector<ResourceRecord> LoadAll(std::string_view folder) const;

    // Parses each record into a T. `parse` takes the record's JSON (or the
    // whole ResourceRecord) and returns std::optional<T>: nullopt rejects the
    // record, and so does any exception it throws (ResourceParseError, a JSON
    // access or type error, anything else), whose text becomes the logged
    // reason.
    template <typename T, typename Parse>
    std::vector<T> LoadAll(std::string_view folder, Parse&& parse) const;

    // The record files LoadAll would read, in its order, relative to the folder.
    std::vector<std::string> ListRecords(std::string_view folder) const;

private:
    bool ResolveFolder(std::string_view folder, std::filesystem::path& out) const;
    static void LogRejected(const ResourceRecord& record, std::string_view reason);

    std::filesystem::path root;
};

template <typename T, typename Parse>
std::vector<T> ResourceLoader::LoadAll(std::string_view folder, Parse&& parse) const {
    std::vector<T> parsed;
    for (const ResourceRecord& record : LoadAll(folder)) {
        try {
            std::optional<T> value;
            if constexpr (std::is_invocable_v<Parse&, const ResourceRecord&>) {
                value = parse(record);
            } else {
                value = parse(record.data);
            }
            if (value) {
                parsed.push_back(std::move(*value));
            } else {
                LogRejected(record, "rejected by its parser");
            }
        } catch (const std::exception& e) {
            LogRejected(record, e.what());
        } catch (...) {
            LogRejected(record, "its parser failed");
        }
    }
    return parsed;
}

} // namespace pombel
