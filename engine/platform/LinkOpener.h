#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace pombel {

// Hands a web link to the system's opener. The URL travels as one argument
// of a directly spawned program (never through a shell), so nothing in it
// can change what runs.
class LinkOpener {
public:
    static constexpr const char* DefaultOpener = "xdg-open";

    explicit LinkOpener(std::string opener = DefaultOpener) : opener(std::move(opener)) {}
    ~LinkOpener(); // reaps finished openers; running ones are left to init
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // True for an absolute http:// or https:// URL with a host and no
    // whitespace or control characters.
    static bool IsWebLink(std::string_view url);
    // The argument vector to spawn, or nothing (with a logged error) when the
    // URL is not a web link.
    std::optional<std::vector<std::string>> BuildArguments(std::string_view url) const;

    // Validates, then spawns the opener without waiting for it.
    bool Open(std::string_view url);
    // Collects openers that have exited (called once per frame).
    void ReapFinished();

private:
    std::string opener;
    std::vector<pid_t> running;
};

} // namespace pombel
