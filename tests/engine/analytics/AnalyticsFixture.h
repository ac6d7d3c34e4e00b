/*
 * Gives analytics tests a temporary folder wiped before and after each test, a queue definition
 * whose file lies inside it, and a clock driven by a plain member.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/analytics/EventQueue.h"

namespace pombel::test {

// A fresh data folder per test and a clock that moves only when told.
class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr int64_t StartMs = 1'700'000'000'000;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        std::string name = "pombel_" + std::string(info->test_suite_name()) + "_" + info->name() +
                           "_" + std::to_string(getpid());
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised names hold slashes
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    EventQueueDef QueueDef() const {
        EventQueueDef def;
        def.path = folder / EventQueue::DefaultFileName;
        return def;
    }
    // Reads the member on each call, so a test moves time by assigning to it. The lambda holds
    // this and must not outlive the fixture.
    AnalyticsClock Clock() {
        return [this] { return now; };
    }

    std::filesystem::path folder;
    int64_t now = StartMs;
};

} // namespace pombel::test
