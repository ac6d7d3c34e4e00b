// A headless autoplay killed (SIGKILL) at seeded random moments, during
// rounds and during results, again and again on one saved game: after every
// kill the store opens, passes SQLite's integrity check, and holds at least
// everything any run reported as paid out before it was killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int Kills = 24;
constexpr uint64_t KillSeed = 0x6b696c6c; // the moments are the same every run of the test

// The game running as a child, its standard output on a pipe (the log goes
// to the null device).
class Child {
public:
    explicit Child(const std::vector<std::string>& arguments) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string game = std::string(POMBEL_BINARY_DIR) + "/pombel";
            std::vector<char*> argv{const_cast<char*>(game.c_str())};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(game.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    ~Child() {
        Kill();
        if (out >= 0) close(out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what the game printed until `until` or until `stop` holds for
    // the text so far; false when the game has ended its output.
    bool ReadUntil(Clock::time_point until, const std::function<bool(const std::string&)>& stop) {
        while (!stop(text)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() < 0) return true;
            pollfd ready{out, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            if (!ReadSome()) return false;
        }
        return true;
    }
    // SIGKILL, as a crash would, then everything it had printed.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        while (ReadSome()) {
        }
    }
    const std::string& Text() const { return text; }

private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t got = read(out, buffer, sizeof(buffer));
        if (got <= 0) return false;
        text.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    std::string text;
};

// What a pay-out line reports as saved.
struct Progress {
    int gutos = 0, crowns = 0, experience = 0, level = 0, battlePass = 0;
};

std::vector<Progress> ReportedPayouts(const std::string& text) {
    static const std::regex saved("saved Gutos (\\d+), Crowns (\\d+), experience (\\d+), level "
                                  "(\\d+), battle pass (\\d+)\n");
    std::vector<Progress> reported;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), saved);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        reported.push_back(
            {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    return reported;
}

// SQLite's own full check, on the file as the next launch finds it.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

TEST(CrashSafety, KilledAutoplaysLoseNoPayOutTheyReported) {
    test::TempFolder data;
    const std::filesystem::path file = data / "store.db";
    const auto arguments = [&data](uint64_t seed) {
        return std::vector<std::string>{
            "--headless", "--autoplay",         "--rounds",   "1",
            "--seed",     std::to_string(seed), "--data-dir", data.Path().string()};
    };

    // One run to its end: how long a run and its results take here.
    const Clock::time_point start = Clock::now();
    Clock::time_point roundOver = start;
    Child whole(arguments(1));
    const Clock::time_point far = start + std::chrono::minutes(5);
    whole.ReadUntil(far, [](const std::string& t) { return t.find("player: kills") != t.npos; });
    roundOver = Clock::now();
    whole.ReadUntil(far, [](const std::string& t) { return t.find("saved totals") != t.npos; });
    const Seconds round = roundOver - start;
    const Seconds results = Clock::now() - roundOver;
    // To its exit: a run still closing its store holds the file's lock.
    whole.ReadUntil(far, [](const std::string&) { return false; });
    whole.Kill();
    ASSERT_EQ(ReportedPayouts(whole.Text()).size(), 1u) << whole.Text();
    Progress acknowledged = ReportedPayouts(whole.Text()).back();

    std::mt19937_64 random(KillSeed);
    int killedInResults = 0;
    int killedRightAfterAPayOut = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Child child(arguments(2 + static_cast<uint64_t>(kill)));
        const Clock::time_point began = Clock::now();
        // A third anywhere in the round, a third in the results, a third in
        // the moment after a pay-out was printed.
        std::uniform_real_distribution<double> share(0.0, 1.0);
        const double at = share(random);
        switch (kill % 3) {
        case 0:
            child.ReadUntil(began + std::chrono::duration_cast<Clock::duration>(round * at),
                            [](const std::string&) { return false; });
            break;
        case 1:
            child.ReadUntil(far,
                            [](const std::string& t) { return t.find("player: kills") != t.npos; });
            child.ReadUntil(Clock::now() +
                                std::chrono::duration_cast<Clock::duration>(results * at),
                            [](const std::string&) { return false; });
            ++killedInResults;
            break;
        default:
            child.ReadUntil(far, [](const std::string& t) { return t.find("pay-out") != t.npos; });
            child.ReadUntil(Clock::now() + std::chrono::microseconds(static_cast<int>(2000 * at)),
                            [](const std::string&) { return false; });
            ++killedRightAfterAPayOut;
            break;
        }
        child.Kill();

        // Everything reported before the kill counts as acknowledged.
        for (const Progress& p : ReportedPayouts(child.Text())) {
            acknowledged.gutos = std::max(acknowledged.gutos, p.gutos);
            acknowledged.crowns = std::max(acknowledged.crowns, p.crowns);
            acknowledged.experience = std::max(acknowledged.experience, p.experience);
            acknowledged.level = std::max(acknowledged.level, p.level);
            acknowledged.battlePass = std::max(acknowledged.battlePass, p.battlePass);
        }
        SCOPED_TRACE("kill " + std::to_string(kill) + ", output so far:\n" + child.Text());
        ASSERT_EQ(IntegrityCheck(file), "ok");
        SqliteStore store;
        ASSERT_EQ(store.Open({.path = file, .readOnly = true}), SqliteStore::OpenResult::Opened);
        EXPECT_GE(store.GetInt("Gutos"), acknowledged.gutos);
        EXPECT_GE(store.GetInt("Crowns"), acknowledged.crowns);
        EXPECT_GE(store.GetInt("AccumulatedExperience"), acknowledged.experience);
        EXPECT_GE(store.GetInt("Level"), acknowledged.level);
        const std::string granted = store.GetString("UnlockedBattlePassItems");
        EXPECT_GE(std::count(granted.begin(), granted.end(), ','), acknowledged.battlePass);
        store.Close();
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
    EXPECT_EQ(killedInResults, Kills / 3);
    EXPECT_EQ(killedRightAfterAPayOut, Kills / 3);
}

} // namespace
} // namespace pombel
