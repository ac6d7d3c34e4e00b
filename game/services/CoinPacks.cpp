/*
 * Keeps the fixed table of coin packs and finds one by walking it from the front. The table is a
 * static constant, so the references and pointers handed out stay valid for the whole run.
 */
#include "game/services/CoinPacks.h"

#include "game/common/SoundCues.h"

namespace pombel {

const std::array<CoinPack, 4>& CoinPacks::All() {
    static constexpr std::array<CoinPack, 4> Packs{{
        {"com.kelpwatch.pombel.coins.12500", 12500, SoundCues::Coins12500},
        {"com.kelpwatch.pombel.coins.27500", 27500, SoundCues::Coins27500},
        {"com.kelpwatch.pombel.coins.78000", 78000, SoundCues::Coins78000},
        {"com.kelpwatch.pombel.coins.170000", 170000, SoundCues::Coins170000},
    }};
    return Packs;
}

const CoinPack* CoinPacks::Find(std::string_view productId) {
    for (const CoinPack& pack : All())
        if (pack.productId == productId) return &pack;
    return nullptr;
}

} // namespace pombel
