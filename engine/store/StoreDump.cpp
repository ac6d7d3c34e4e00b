/*
 * Turns a store into JSON in two steps: StoreToJson builds the object from Entries, and
 * DumpStoreJson prints it.
 */
#include "engine/store/StoreDump.h"

#include <nlohmann/json.hpp>

namespace pombel {

namespace {

constexpr int DumpIndent = 2;
constexpr char DumpIndentChar = ' ';
constexpr bool DumpAsciiOnly = false;

} // namespace

nlohmann::json StoreToJson(const KeyValueStore& store) {
    // Starts as an object so that an empty store prints {} rather than null.
    nlohmann::json dump = nlohmann::json::object();
    for (const StoreEntry& entry : store.Entries()) {
        if (entry.type == StoreValueType::Int) {
            // The list of pairs becomes a nested object: coins holding 5 gives "coins": {"type":
            // "int", "value": 5}.
            dump[entry.key] = {{"type", "int"}, {"value", entry.intValue}};
        } else {
            dump[entry.key] = {{"type", "text"}, {"value", entry.textValue}};
        }
    }
    return dump;
}

std::string DumpStoreJson(const KeyValueStore& store) {
    return StoreToJson(store).dump(DumpIndent, DumpIndentChar, DumpAsciiOnly,
                                   nlohmann::json::error_handler_t::replace);
}

} // namespace pombel
