/*
 * Creates the HTTP client on construction and polls it in every Update, which is where request
 * callbacks run.
 */
#include "engine/net/NetSystem.h"

namespace pombel {

NetSystem::NetSystem(HttpClientDef def, std::unique_ptr<HttpTransport> transport) {
    client.Create(def, std::move(transport));
}

void NetSystem::Update(World&) {
    client.Poll();
}

} // namespace pombel
