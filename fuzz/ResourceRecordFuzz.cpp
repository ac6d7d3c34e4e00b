// One data record through the resource loader and a typed parser of the kind
// game code writes (fields read with JsonFields, anything thrown rejected).
#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "engine/resources/ResourceLoader.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

namespace {
struct Item {
    std::string id;
    int price = 0;
    float weight = 1.0f;
    bool shop = false;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzFile record("Items/Record.json", fuzz::Text(data, size));
    const ResourceLoader loader(record.Folder());
    loader.LoadAll<Item>("Items", [](const nlohmann::json& json) -> std::optional<Item> {
        JsonFields fields(json);
        Item item;
        fields.String("id", item.id);
        fields.Int("price", item.price, 0, 1000000);
        fields.Float("weight", item.weight, 0.0f, 100.0f);
        fields.Bool("shop", item.shop);
        if (const nlohmann::json* tags = fields.Field("tags")) item.id += JsonText::Brief(*tags);
        fields.RejectUnknownKeys();
        if (fields.Failed()) throw ResourceParseError(fields.Error());
        return json.at("id").get<std::string>().empty() ? std::nullopt : std::optional(item);
    });
    return 0;
}
