#include "scenes/arena/ArenaLoader.h"

#include <charconv>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/ConfigService.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaPropKind.h"

namespace pombel {

namespace {

using nlohmann::json;

// Reads the keys of one JSON object into typed values. A wrong value is
// logged and leaves the value as it was; Finish warns of keys never read.
class Reader {
public:
    Reader(const json& object, std::string_view arena, std::string where)
        : object(object), arena(arena), where(std::move(where)) {}

    bool Has(const char* key) const { return object.contains(key); }

    void Float(const char* key, float& out) {
        if (const json* v = Find(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                Wrong(key, "a number");
        }
    }
    void Int(const char* key, int& out) {
        if (const json* v = Find(key)) {
            if (v->is_number_integer())
                out = v->get<int>();
            else
                Wrong(key, "a whole number");
        }
    }
    void Seed(const char* key, uint32_t& out) {
        if (const json* v = Find(key)) {
            if (v->is_number_unsigned())
                out = v->get<uint32_t>();
            else
                Wrong(key, "a whole number from 0");
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Wrong(key, "true or false");
        }
    }
    bool String(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
                return true;
            }
            Wrong(key, "a text");
        }
        return false;
    }
    void Color(const char* key, glm::vec4& out) {
        if (const json* v = Find(key)) {
            if (!ParseColor(*v, out)) Wrong(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    }
    void Color(const char* key, glm::vec3& out) {
        glm::vec4 full(out, 1.0f);
        Color(key, full);
        out = glm::vec3(full);
    }
    bool Vec2(const char* key, glm::vec2& out) {
        if (const json* v = Find(key)) {
            if (IsNumbers(*v, 2)) {
                out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
                return true;
            }
            Wrong(key, "two numbers");
        }
        return false;
    }
    void Vec3(const char* key, glm::vec3& out) {
        if (const json* v = Find(key)) {
            if (IsNumbers(*v, 3))
                out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
            else
                Wrong(key, "three numbers");
        }
    }
    void ClearFlags(const char* key, CameraClearFlags& out) {
        std::string text;
        if (!String(key, text)) return;
        if (text == "Sky")
            out = CameraClearFlags::Sky;
        else if (text == "SolidColor")
            out = CameraClearFlags::SolidColor;
        else if (text == "DepthOnly")
            out = CameraClearFlags::DepthOnly;
        else if (text == "Nothing")
            out = CameraClearFlags::Nothing;
        else
            Wrong(key, "\"Sky\", \"SolidColor\", \"DepthOnly\" or \"Nothing\"");
    }
    void GroundStyle(const char* key, ArenaGroundStyle& out) {
        std::string text;
        if (!String(key, text)) return;
        if (text == "Grass")
            out = ArenaGroundStyle::Grass;
        else if (text == "Sand")
            out = ArenaGroundStyle::Sand;
        else if (text == "Tiles")
            out = ArenaGroundStyle::Tiles;
        else
            Wrong(key, "\"Grass\", \"Sand\" or \"Tiles\"");
    }
    // The value under `key` if it is an object (or an array, when asked).
    const json* Object(const char* key) { return Typed(key, json::value_t::object, "an object"); }
    const json* Array(const char* key) { return Typed(key, json::value_t::array, "a list"); }

    void Finish() const {
        for (const auto& [key, value] : object.items()) {
            if (!seen.contains(key))
                Log::Warning("Arena {}: unknown key \"{}\" in {}; ignored.", arena, key, where);
        }
    }

    static bool ParseColor(const json& v, glm::vec4& out) {
        if (!v.is_string()) return false;
        const std::string& text = v.get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        glm::vec4 color{1.0f};
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            unsigned value = 0;
            const char* from = text.data() + 1 + i * 2;
            const auto [end, error] = std::from_chars(from, from + 2, value, 16);
            if (error != std::errc() || end != from + 2) return false;
            color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
        }
        out = color;
        return true;
    }

private:
    const json* Find(const char* key) {
        seen.insert(key);
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }
    const json* Typed(const char* key, json::value_t type, const char* what) {
        const json* v = Find(key);
        if (v && v->type() != type) {
            Wrong(key, what);
            return nullptr;
        }
        return v;
    }
    static bool IsNumbers(const json& v, size_t count) {
        if (!v.is_array() || v.size() != count) return false;
        for (const json& n : v) {
            if (!n.is_number()) return false;
        }
        return true;
    }
    void Wrong(const char* key, const char* what) const {
        Log::Error("Arena {}: \"{}\" in {} should be {}; the default is kept.", arena, key, where,
                   what);
    }

    const json& object;
    std::string_view arena;
    std::string where;
    std::set<std::string> seen;
};

void ReadGround(Reader& r, ArenaGroundDef& g) {
    r.GroundStyle("style", g.style);
    r.Float("radius", g.radius);
    r.Float("rimRadius", g.rimRadius);
    r.Int("sides", g.sides);
    r.Float("walkableRadius", g.walkableRadius);
    r.Color("top", g.top);
    r.Color("rim", g.rim);
    r.Color("base", g.base);
    r.Color("accent", g.accent);
    r.Int("patches", g.patches);
    r.Float("floorRadius", g.floorRadius);
    r.Float("tileSize", g.tileSize);
    r.Float("tileGap", g.tileGap);
    r.Seed("seed", g.seed);
}

void ReadAir(Reader& r, ArenaAirDef& a) {
    r.Vec3("lightDirection", a.lightDirection);
    r.Color("lightColor", a.lightColor);
    r.Float("lightIntensity", a.lightIntensity);
    r.Color("ambientSky", a.ambientSky);
    r.Color("ambientGround", a.ambientGround);
    r.Color("fogColor", a.fogColor);
    r.Float("fogStart", a.fogStart);
    r.Float("fogEnd", a.fogEnd);
    r.Color("skyTop", a.skyTop);
    r.Color("skyHorizon", a.skyHorizon);
    r.Color("shadowColor", a.shadowColor);
}

void ReadSceneSettings(Reader& r, ArenaSceneSettingsDef& s) {
    r.Bool("characterShadowsActive", s.characterShadowsActive);
    r.ClearFlags("cameraClearFlags", s.cameraClearFlags);
    r.Color("cameraClearColor", s.cameraClearColor);
}

void ReadBackdrop(Reader& r, ArenaBackdropDef& b, std::string_view arena) {
    r.Vec3("target", b.target);
    r.Float("orbitRadius", b.orbitRadius);
    r.Float("height", b.height);
    r.Float("startDegrees", b.startDegrees);
    r.Float("degreesPerSecond", b.degreesPerSecond);
    r.Float("bobHeight", b.bobHeight);
    r.Float("bobSeconds", b.bobSeconds);
    r.Float("fieldOfView", b.fieldOfView);
    r.Float("wanderRadius", b.wanderRadius);
    r.Float("idleSecondsMin", b.idleSecondsMin);
    r.Float("idleSecondsMax", b.idleSecondsMax);
    if (const json* monsters = r.Array("monsters")) {
        for (const json& entry : *monsters) {
            if (!entry.is_object()) {
                Log::Error("Arena {}: a backdrop monster is not an object; left out.", arena);
                continue;
            }
            Reader m(entry, arena, "a backdrop monster");
            ArenaMonsterDef monster;
            const bool named = m.String("template", monster.templateId);
            const bool placed = m.Vec2("at", monster.at);
            m.Finish();
            if (named && placed)
                b.monsters.push_back(std::move(monster));
            else
                Log::Error("Arena {}: a backdrop monster needs \"template\" and \"at\"; left out.",
                           arena);
        }
    }
}

void ReadPalette(const json& palette, ArenaPalette& out, std::string_view arena) {
    for (const auto& [name, value] : palette.items()) {
        glm::vec4 color;
        if (Reader::ParseColor(value, color))
            out.Set(name, color);
        else
            Log::Error(
                "Arena {}: palette colour \"{}\" should be \"#RRGGBB\" or \"#RRGGBBAA\"; left out.",
                arena, name);
    }
}

bool KnownKind(const std::string& kind, std::string_view arena) {
    if (ArenaPropKind::Find(kind)) return true;
    Log::Error("Arena {}: there is no prop kind \"{}\"; those props are left out.", arena, kind);
    return false;
}

void ReadProps(const json& list, std::vector<ArenaPropDef>& out, std::string_view arena) {
    for (const json& entry : list) {
        if (!entry.is_object()) {
            Log::Error("Arena {}: a prop is not an object; left out.", arena);
            continue;
        }
        Reader r(entry, arena, "a prop");
        ArenaPropDef prop;
        const bool named = r.String("kind", prop.kind);
        const bool placed = r.Vec2("at", prop.at);
        r.Float("yaw", prop.yaw);
        r.Float("scale", prop.scale);
        r.Finish();
        if (!named || !placed) {
            Log::Error("Arena {}: a prop needs \"kind\" and \"at\"; left out.", arena);
            continue;
        }
        if (KnownKind(prop.kind, arena)) out.push_back(std::move(prop));
    }
}

void ReadRings(const json& list, std::vector<ArenaPropRingDef>& out, std::string_view arena) {
    for (const json& entry : list) {
        if (!entry.is_object()) {
            Log::Error("Arena {}: a ring is not an object; left out.", arena);
            continue;
        }
        Reader r(entry, arena, "a ring");
        ArenaPropRingDef ring;
        std::string kind;
        if (r.String("kind", kind)) ring.kinds.push_back(kind);
        if (const json* kinds = r.Array("kinds")) {
            for (const json& k : *kinds) {
                if (k.is_string())
                    ring.kinds.push_back(k.get<std::string>());
                else
                    Log::Error("Arena {}: a ring's \"kinds\" should all be texts; one is left out.",
                               arena);
            }
        }
        r.Float("radius", ring.radius);
        r.Int("count", ring.count);
        r.Float("fromDegrees", ring.fromDegrees);
        r.Float("toDegrees", ring.toDegrees);
        r.Float("yaw", ring.yaw);
        r.Float("scale", ring.scale);
        r.Float("scaleJitter", ring.scaleJitter);
        r.Float("yawJitter", ring.yawJitter);
        r.Float("radiusJitter", ring.radiusJitter);
        r.Seed("seed", ring.seed);
        r.Finish();
        if (ring.kinds.empty()) {
            Log::Error("Arena {}: a ring needs a \"kind\" or \"kinds\"; left out.", arena);
            continue;
        }
        std::erase_if(ring.kinds, [arena](const std::string& k) { return !KnownKind(k, arena); });
        if (ring.kinds.empty()) continue; // each unknown kind was reported
        out.push_back(std::move(ring));
    }
}

std::optional<json> ReadJsonObject(const std::filesystem::path& path, std::string_view arena) {
    std::ifstream file(path);
    if (!file) {
        Log::Error("Arena {}: cannot read {}.", arena, path.string());
        return std::nullopt;
    }
    json data = json::parse(file, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("Arena {}: {} is not a JSON object.", arena, path.string());
        return std::nullopt;
    }
    return data;
}

} // namespace

std::optional<std::filesystem::path> ArenaLoader::FolderOf(World& world, std::string_view arena) {
    if (!IsArenaName(arena)) {
        Log::Error("There is no arena named \"{}\".", arena);
        return std::nullopt;
    }
    return Config(world).paths.ResourceDir() / ArenaFolder / std::string(arena);
}

std::optional<ArenaDef> ArenaLoader::Load(World& world, std::string_view arena) {
    const auto folder = FolderOf(world, arena);
    if (!folder) return std::nullopt;
    const auto data = ReadJsonObject(*folder / ArenaFileName, arena);
    if (!data) return std::nullopt;
    return Parse(*data, arena);
}

ArenaDef ArenaLoader::Parse(const json& data, std::string_view arena) {
    ArenaDef def;
    def.name = std::string(arena);
    Reader top(data, arena, "the arena");
    std::string about;
    top.String("about", about);
    const auto section = [&](const char* key, auto read) {
        if (const json* object = top.Object(key)) {
            Reader r(*object, arena, key);
            read(r);
            r.Finish();
        }
    };
    section("ground", [&](Reader& r) { ReadGround(r, def.ground); });
    section("air", [&](Reader& r) { ReadAir(r, def.air); });
    section("sceneSettings", [&](Reader& r) { ReadSceneSettings(r, def.sceneSettings); });
    section("backdrop", [&](Reader& r) { ReadBackdrop(r, def.backdrop, arena); });
    if (const json* palette = top.Object("palette")) ReadPalette(*palette, def.palette, arena);
    if (const json* props = top.Array("props")) ReadProps(*props, def.props, arena);
    if (const json* rings = top.Array("rings")) ReadRings(*rings, def.rings, arena);
    top.Finish();
    return def;
}

std::vector<glm::vec3> ArenaLoader::LoadSpawns(World& world, std::string_view arena) {
    const auto folder = FolderOf(world, arena);
    if (!folder) return {};
    const auto data = ReadJsonObject(*folder / SpawnsFileName, arena);
    if (!data) return {};
    return ParseSpawns(*data, arena);
}

std::vector<glm::vec3> ArenaLoader::ParseSpawns(const json& data, std::string_view arena) {
    std::vector<glm::vec3> positions;
    const auto list = data.find("positions");
    if (list == data.end() || !list->is_array()) {
        Log::Error("Arena {}: the spawn list has no \"positions\" list.", arena);
        return positions;
    }
    size_t skipped = 0;
    for (const json& p : *list) {
        const bool ok = p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
                        p[2].is_number();
        if (ok)
            positions.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        else
            ++skipped;
    }
    if (skipped > 0)
        Log::Error("Arena {}: {} spawn positions are not three numbers; skipped.", arena, skipped);
    return positions;
}

} // namespace pombel
