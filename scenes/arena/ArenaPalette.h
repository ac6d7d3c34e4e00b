#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace pombel {

// An arena's named colors, which its props' recipes ask for ("trunk",
// "leaves"). A name the arena's data does not give logs an error naming the
// arena and the color (once per palette), and paints the part magenta so
// the gap shows.
class ArenaPalette {
public:
    static constexpr glm::vec4 Missing{1.0f, 0.0f, 1.0f, 1.0f};

    void SetArenaName(std::string name) { arena = std::move(name); }
    void Set(std::string name, glm::vec4 color) { colors[std::move(name)] = color; }
    bool Has(std::string_view name) const { return colors.find(name) != colors.end(); }
    glm::vec4 Get(std::string_view name) const;
    size_t Size() const { return colors.size(); }

private:
    std::string arena;
    std::map<std::string, glm::vec4, std::less<>> colors;
    mutable std::set<std::string, std::less<>> reported;
};

} // namespace pombel
