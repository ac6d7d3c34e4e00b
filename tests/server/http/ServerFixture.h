#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/storage/ServerDatabase.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace pombel::server::test {

using pombel::test::ServerProcess;

constexpr const char* FormType = "application/x-www-form-urlencoded";
constexpr const char* JsonType = "application/json";

// A pombel-server of the test's own on 127.0.0.1 port 0, with its database,
// config and data folders in a temp folder, so nothing of the machine's
// own settings reaches it.
class ServerFixture : public ::testing::Test {
protected:
    void TearDown() override {
        if (server) {
            EXPECT_EQ(server->Stop(SIGTERM), 0) << server->LogText();
        }
    }

    std::filesystem::path DatabaseFile() const { return folder / "server.db"; }

    // Starts (or restarts) the server; extra arguments and environment.
    void Start(const std::vector<std::string>& arguments = {},
               ServerProcess::Environment environment = {}) {
        if (server) {
            ASSERT_EQ(server->Stop(SIGTERM), 0);
        }
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--db",
                                         DatabaseFile().string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        environment.emplace_back("XDG_CONFIG_HOME", (folder / "config").string());
        environment.emplace_back("XDG_DATA_HOME", (folder / "data").string());
        server = std::make_unique<ServerProcess>(args, environment, folder / "server.log");
        ASSERT_TRUE(server->IsRunning()) << "first line: " << server->FirstLine() << "\n"
                                         << server->LogText();
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }

    // What the server stored so far, read as the report reads it (the
    // handle stays open until the next call).
    int64_t StoredEvents() const { return ReadOnly().EventCount(); }
    int64_t StoredForms() const { return ReadOnly().FeedbackCount(); }

    const ServerDatabase& ReadOnly() const {
        reader = std::make_unique<ServerDatabase>();
        ServerDatabaseDef def;
        def.path = DatabaseFile();
        def.readOnly = true;
        EXPECT_TRUE(reader->Open(def)) << reader->Error();
        return *reader;
    }

    pombel::test::TempFolder folder{"pombel-server-test"};
    std::unique_ptr<ServerProcess> server;
    mutable std::unique_ptr<ServerDatabase> reader;
};

} // namespace pombel::server::test
