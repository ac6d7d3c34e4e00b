// The saved game as `pombel --dump-store` reads it: any bytes as store.db,
// opened read-only and dumped. Started with POMBEL_FUZZ_STORE_SEED=<file> it
// only writes a small valid store there for the seed corpus and exits.
#include <cstdlib>
#include <iostream>

#include "engine/store/SqliteStore.h"
#include "engine/store/StoreDump.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

namespace {

void WriteSeedStore(const std::filesystem::path& file) {
    SqliteStore store;
    store.Open(file);
    store.SetInt("Gutos", 120);
    store.SetInt("Crowns", 3);
    store.SetString("PlayerName", "Pombel0042");
    store.Close();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    if (const char* seed = std::getenv("POMBEL_FUZZ_STORE_SEED")) {
        WriteSeedStore(seed);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzFile file("store.db", fuzz::Text(data, size));
    SqliteStore store;
    store.Open(SqliteStoreDef{.path = file.Path(), .readOnly = true});
    DumpStoreJson(store);
    return 0;
}
