/*
 * Saves a variable's old value on construction and puts it back on destruction, telling a variable
 * that was unset from one that was empty.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace pombel::test {

// Sets (or unsets) one environment variable for a scope, then restores it.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name(std::move(name)) {
        // Copied into a string at once, because setenv may invalidate the pointer from getenv. The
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

} // namespace pombel::test
