#include <thread>

#include <gtest/gtest.h>

#include "server/http/HttpService.h"
#include "tests/support/TempFolder.h"

namespace pombel::server {
namespace {

class ServiceStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerDatabaseDef databaseDef;
        databaseDef.path = folder / "server.db";
        ASSERT_TRUE(database.Open(databaseDef)) << database.Error();
        def.database = &database;
    }

    test::TempFolder folder{"pombel-server-stop-test"};
    ServerDatabase database;
    HttpServiceDef def;
};

// A signal may arrive between the listening line and the serving loop; the
// library alone would ignore that stop and serve on.
TEST_F(ServiceStopTest, AStopBeforeServingIsNotLost) {
    HttpService service(def);
    ASSERT_GT(service.Bind("127.0.0.1", 0), 0);
    service.Stop();
    EXPECT_TRUE(service.Run());
}

TEST_F(ServiceStopTest, AStopRacingTheStartEndsTheService) {
    for (int round = 0; round < 50; ++round) {
        HttpService service(def);
        ASSERT_GT(service.Bind("127.0.0.1", 0), 0);
        std::thread serving([&] { EXPECT_TRUE(service.Run()); });
        service.Stop();
        serving.join();
    }
}

} // namespace
} // namespace pombel::server
