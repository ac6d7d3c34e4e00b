/*
 * Reads an arena's description and its spawn positions from JSON files. Load and LoadSpawns take
 * the same path: FolderOf accepts the name, ReadJsonObject parses the file, and Parse or
 * ParseSpawns walks the result. The Read functions overwrite only what the data gives, so the
 * initial values in ArenaDef and its parts serve as the defaults. Entries of a list are judged one
 * by one: a bad one is logged and dropped while the others stay.
 */
#include "scenes/arena/ArenaLoader.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/ConfigService.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaJsonReader.h"
#include "scenes/arena/ArenaPropKind.h"

namespace pombel {

namespace {

using nlohmann::json;

void ReadGround(ArenaJsonReader& r, ArenaGroundDef& g) {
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

void ReadAir(ArenaJsonReader& r, ArenaAirDef& a) {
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

void ReadSceneSettings(ArenaJsonReader& r, ArenaSceneSettingsDef& s) {
    r.Bool("characterShadowsActive", s.characterShadowsActive);
    r.ClearFlags("cameraClearFlags", s.cameraClearFlags);
    r.Color("cameraClearColor", s.cameraClearColor);
}

void ReadFence(ArenaJsonReader& r, ArenaFenceDef& f) {
    r.Float("radius", f.radius);
    r.Int("sides", f.sides);
    r.Float("height", f.height);
    r.Float("thickness", f.thickness);
}

void ReadBackdrop(ArenaJsonReader& r, ArenaBackdropDef& b, std::string_view arena) {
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
            ArenaJsonReader m(entry, arena, "a backdrop monster");
            ArenaMonsterDef monster;
            const bool named = m.String("template", monster.templateId);
            const bool placed = m.Vec2("at", monster.at);
            // Runs before the test below, so that a misspelt "template" gives both the warning
            // with the key as written and the error that leaves the monster out.
            m.Finish();
            if (named && placed)
                b.monsters.push_back(std::move(monster));
            else
                Log::Error("Arena {}: a backdrop monster needs \"template\" and \"at\"; left out.",
                           arena);
        }
    }
}

// The keys here are color names of the arena's own choosing, so there is no fixed set to check
// them against and no ArenaJsonReader is made for the palette. A color left out here shows up
// later, when a prop's recipe asks ArenaPalette::Get for it.
void ReadPalette(const json& palette, ArenaPalette& out, std::string_view arena) {
    for (const auto& [name, value] : palette.items()) {
        glm::vec4 color;
        if (ArenaJsonReader::ParseColor(value, color))
            out.Set(name, color);
        else
            Log::Error(
                "Arena {}: palette color \"{}\" should be \"#RRGGBB\" or \"#RRGGBBAA\"; left out.",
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
        ArenaJsonReader r(entry, arena, "a prop");
        ArenaPropDef prop;
        const bool named = r.String("kind", prop.kind);
        const bool placed = r.Vec2("at", prop.at);
        r.Float("yaw", prop.yaw);
        r.Float("scale", prop.scale);
        r.Finish();
        // Yaw and scale may be missing and keep ArenaPropDef's values; a prop without a kind or a
        // place cannot be put anywhere, so it is dropped.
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
        ArenaJsonReader r(entry, arena, "a ring");
        ArenaPropRingDef ring;
        std::string kind;
        // A ring may give both keys: the single "kind" comes first and the "kinds" list follows.
        // Order and repeats matter, because AddRing in ArenaScenery.cpp deals the kinds out in
        // turn: Tree, Tree, Rock gives two trees to each rock.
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
        // The ring's count stays as it was and the known kinds fill the gaps: with A, an unknown X
        // and B, a count of 6 gives A, B, A, B, A, B.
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
    // The false turns exceptions off: text that is not JSON comes back as a discarded value, which
    // the next line tests. A list or a bare number parses well but is refused there too, since the
    // callers look keys up by name.
    json data = json::parse(file, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("Arena {}: {} is not a JSON object.", arena, path.string());
        return std::nullopt;
    }
    return data;
}

} // namespace

// Only the name is checked; whether the folder exists comes out when a file in it is opened.
std::optional<std::filesystem::path> ArenaLoader::FolderOf(World& world, std::string_view arena) {
    if (!IsArenaName(arena)) {
        Log::Error("There is no arena named \"{}\".", arena);
        return std::nullopt;
    }
    return Config(world).paths.ResourceDir() / ArenaFolder / std::string(arena);
}

// None means that the name or the file as a whole failed. Wrong values inside a readable file
// still give a def, so a caller needs a fallback only for the first case.
std::optional<ArenaDef> ArenaLoader::Load(World& world, std::string_view arena) {
    const auto folder = FolderOf(world, arena);
    if (!folder) return std::nullopt;
    const auto data = ReadJsonObject(*folder / ArenaFileName, arena);
    if (!data) return std::nullopt;
    return Parse(*data, arena);
}

// Always gives a def: an empty object yields ArenaDef's defaults under the arena's name.
ArenaDef ArenaLoader::Parse(const json& data, std::string_view arena) {
    ArenaDef def;
    def.name = std::string(arena);
    ArenaJsonReader top(data, arena, "the arena");
    std::string about;
    // The text is read and thrown away. Asking for it marks the key as seen, so top.Finish does
    // not warn of it.
    top.String("about", about);
    // Each section gets a reader of its own, with its own set of seen keys, so a stray key is
    // reported under the section it stands in. The key serves twice: to find the object and as the
    // place named in messages. An absent section is skipped and keeps its defaults.
    const auto section = [&](const char* key, auto read) {
        if (const json* object = top.Object(key)) {
            ArenaJsonReader r(*object, arena, key);
            read(r);
            r.Finish();
        }
    };
    section("ground", [&](ArenaJsonReader& r) { ReadGround(r, def.ground); });
    section("air", [&](ArenaJsonReader& r) { ReadAir(r, def.air); });
    section("sceneSettings", [&](ArenaJsonReader& r) { ReadSceneSettings(r, def.sceneSettings); });
    section("fence", [&](ArenaJsonReader& r) { ReadFence(r, def.fence); });
    section("backdrop", [&](ArenaJsonReader& r) { ReadBackdrop(r, def.backdrop, arena); });
    // These three do not fit section: the palette has free keys, and props and rings are lists
    // whose entries each get their own reader.
    if (const json* palette = top.Object("palette")) ReadPalette(*palette, def.palette, arena);
    if (const json* props = top.Array("props")) ReadProps(*props, def.props, arena);
    if (const json* rings = top.Array("rings")) ReadRings(*rings, def.rings, arena);
    // Must stay after the last question to top; a key asked for later would be warned of as
    // unknown although it is read.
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
    // Other keys of this file are passed over without a warning, as no ArenaJsonReader is used
    // here.
    const auto list = data.find("positions");
    if (list == data.end() || !list->is_array()) {
        Log::Error("Arena {}: the spawn list has no \"positions\" list.", arena);
        return positions;
    }
    // Bad entries are counted and reported in one line, so a broken long list does not flood the
    // log. From [1, 0, 2] and [1, 2] come one position and a count of 1.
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
