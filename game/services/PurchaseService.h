#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "game/services/PurchaseProvider.h"

namespace pombel {

class World;

// The world's purchase service: one provider, driven once a frame on the
// main loop, and the ledger that grants each paid pack exactly once.
//
// A payment is first recorded in the store (SavedKeys::PendingPurchasePrefix
// and its number); the grant follows in a later frame, once that record has
// been committed with its frame, and the receiver's grant clears the record
// in the same store batch. So a game killed between the payment and the
// grant finds the record at its next start and grants it then, and a game
// killed after the grant finds no record. Records are handed to the
// menu's receiver (PurchaseReceiver) whenever one is there.
//
// Unless a provider was installed first, a run that draws an interface gets
// the local store sheet, and one that draws nothing a scripted provider
// that pays at once.
class PurchaseService : public System {
public:
    // After the interface routed this frame's taps (order 0), as the ad network.
    static constexpr int UpdateOrder = 55;

    explicit PurchaseService(World& world);
    ~PurchaseService() override;

    static PurchaseService& Of(World& world);
    static PurchaseProvider& Install(World& world, std::unique_ptr<PurchaseProvider> provider);
    PurchaseProvider& Provider() { return *provider; }

    // A purchase button: buys the coin pack with this product id, priced
    // from the settings' catalogue.
    void Buy(std::string_view productId);

    int Order() const override { return UpdateOrder; }
    void Update(World& world) override;

    // Paid purchases not granted yet.
    size_t DueCount() const { return due.size(); }

    static std::string PendingKey(std::string_view purchase);
    static std::string PendingText(const PurchaseProduct& product);
    static std::optional<PurchaseProduct> ReadPending(std::string_view text, std::string& error);

private:
    struct Due {
        PurchaseProduct product;
        int64_t recordedInFrame = -1; // -1: found at start
    };
    void LoadPending(World& world);
    void Record(World& world, PurchaseProduct product);

    World& world;
    std::unique_ptr<PurchaseProvider> provider;
    std::vector<Due> due;
    bool loaded = false;
};

} // namespace pombel
