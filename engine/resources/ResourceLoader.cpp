/*
 * Finds the record files under a folder of the root and parses them as JSON. LoadAll turns the
 * folder into a path, takes the sorted list from ListRecords and reads each file in that order,
 * logging and skipping those that do not parse. The typed LoadAll in the header builds on this one
 * and reports its own rejects through LogRejected.
 */
#include "engine/resources/ResourceLoader.h"

#include <algorithm>
#include <system_error>

#include "engine/core/JsonText.h"

namespace pombel {
namespace fs = std::filesystem;

bool ResourceLoader::ResolveFolder(std::string_view folder, fs::path& out) const {
    // Normalizing is purely textual and moves any climb to the front: "Weapons/../../x" becomes
    // "../x" and is refused, while "Weapons/../Items" becomes "Items" and passes. Checking the
    // first part is therefore enough.
    const fs::path relative = fs::path(folder).lexically_normal();
    const bool climbs = !relative.empty() && *relative.begin() == "..";
    if (folder.empty() || relative.is_absolute() || climbs) {
        Log::Error("Resources: '{}' is not a folder inside the resources", folder);
        return false;
    }
    out = root / relative;
    return true;
}

std::vector<std::string> ResourceLoader::ListRecords(std::string_view folder) const {
    std::vector<std::string> files;
    fs::path dir;
    if (!ResolveFolder(folder, dir)) return files;
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        Log::Warning("Resources: folder {} not found; no records loaded", dir.string());
        return files;
    }
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error);
    // A failed increment ends the walk, but the files found so far are still sorted and returned.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        if (entry.path().extension() != RecordExtension) continue;
        files.push_back(entry.path().lexically_relative(dir).generic_string());
    }
    if (error) {
        Log::Error("Resources: cannot list {}: {}; some records may be missing", dir.string(),
                   error.message());
    }
    // std::string compares as unsigned bytes: the documented order.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<ResourceRecord> ResourceLoader::LoadAll(std::string_view folder) const {
    std::vector<ResourceRecord> records;
    fs::path dir;
    // Checked before ListRecords resolves the folder again, so a bad folder is logged once.
    if (!ResolveFolder(folder, dir)) return records;
    for (std::string& relative : ListRecords(folder)) {
        ResourceRecord record;
        record.file = dir / relative;
        // Moved only after the full path was built from it.
        record.relativePath = std::move(relative);
        JsonParseResult parsed = JsonText::ReadFile(record.file);
        if (!parsed.Ok()) {
            LogRejected(record, parsed.error);
            continue;
        }
        record.data = std::move(parsed.document);
        records.push_back(std::move(record));
    }
    return records;
}

void ResourceLoader::LogRejected(const ResourceRecord& record, std::string_view reason) {
    Log::Error("Resources: {} skipped: {}", record.file.string(), reason);
}

} // namespace pombel
