#pragma once

#include <memory>

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

namespace pombel {

// Owns the world's HTTP client and delivers finished requests each frame.
// It runs before the other systems, so a timed sequence waiting on a request
// sees it done in the frame its answer was delivered.
class NetSystem : public System {
public:
    static constexpr int UpdateOrder = -1000;

    // `transport` null means the real network.
    explicit NetSystem(HttpClientDef def = {}, std::unique_ptr<HttpTransport> transport = nullptr);

    int Order() const override { return UpdateOrder; }
    void Update(World& world) override;

    HttpClient& Client() { return client; }

private:
    HttpClient client;
};

} // namespace pombel
