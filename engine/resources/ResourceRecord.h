#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace pombel {

// One data asset: a JSON file under a resource folder.
struct ResourceRecord {
    std::string relativePath;   // under the loaded folder, '/'-separated: "Weapons/Axe.json"
    std::filesystem::path file; // the file on disk, for messages
    nlohmann::json data;

    // The file name without ".json": records name each other by it.
    std::string Name() const { return std::filesystem::path(relativePath).stem().string(); }
};

// Thrown by a typed record parser to reject a record with a reason.
class ResourceParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pombel
