#pragma once

#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/CameraView.h"
#include "scenes/arena/ArenaDef.h"

namespace pombel {

// Reads the keys of one JSON object of an arena's data into typed values.
// A key that is there with a wrong value is an error naming the arena, the
// key and where it is, and leaves the value as it was (its default); Finish
// warns of every key nobody asked for, so a misspelt key shows.
class ArenaJsonReader {
public:
    using json = nlohmann::json;

    ArenaJsonReader(const json& object, std::string_view arena, std::string where)
        : object(object), arena(arena), where(std::move(where)) {}

    void Float(const char* key, float& out);
    void Int(const char* key, int& out);
    void Seed(const char* key, uint32_t& out);
    void Bool(const char* key, bool& out);
    // True when the key held a text.
    bool String(const char* key, std::string& out);
    void Color(const char* key, glm::vec4& out);
    void Color(const char* key, glm::vec3& out); // any alpha is dropped
    // True when the key held two numbers.
    bool Vec2(const char* key, glm::vec2& out);
    void Vec3(const char* key, glm::vec3& out);
    void ClearFlags(const char* key, CameraClearFlags& out);
    void GroundStyle(const char* key, ArenaGroundStyle& out);
    // The value under `key` when it is an object (a list); null when it is
    // absent or (with an error) of another type.
    const json* Object(const char* key);
    const json* Array(const char* key);

    void Finish() const;

    // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool ParseColor(const json& value, glm::vec4& out);

private:
    const json* Find(const char* key);
    const json* Typed(const char* key, json::value_t type, const char* what);
    void Wrong(const char* key, const char* what) const;

    const json& object;
    std::string_view arena;
    std::string where;
    std::set<std::string, std::less<>> seen;
};

} // namespace pombel
