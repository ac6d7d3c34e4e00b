/*
 * Two scope guards for tests that touch state outside themselves, one for an environment variable
 * and one for a folder on disk. The constructor makes the change and the destructor undoes it.
 * Copying is deleted for both, so the undo runs once per object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace pombel::test {

// Sets (or unsets) one environment variable for a scope, then restores it.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name(std::move(name)) {
        // Copied before the change, as setenv may invalidate the pointer from getenv. The
        // parameter was moved from, hence this->name.
        if (const char* old = std::getenv(this->name.c_str())) previous = old;
        if (value) {
            setenv(this->name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(this->name.c_str());
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name.c_str(), previous->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("pombel-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(getpid()));
        // A process that repeats a test gets the same path again, so leftovers go first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the process.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& text) const {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path;
};

} // namespace pombel::test
