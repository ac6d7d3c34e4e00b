/*
 * Checks that a URL is a plain web link, then starts the opener program with it and returns
 * without waiting. Each child's process id stays in `running` until ReapFinished collects its
 * exit, which happens on every Open, on destruction and whenever the owner calls it.
 */
#include "engine/platform/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace pombel {

namespace {

// `prefix` must be given in lower case, since only `text` is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

} // namespace

LinkOpener::~LinkOpener() {
    ReapFinished();
}

bool LinkOpener::IsWebLink(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) return false;
    }
    // A host must follow the scheme.
    const size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view host =
        url.substr(rest, hostEnd == std::string_view::npos ? url.npos : hostEnd - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

std::optional<std::vector<std::string>> LinkOpener::BuildArguments(std::string_view url) const {
    if (!IsWebLink(url)) {
        Log::Error("OpenLink: refused \"{}\": only http and https links are opened", url);
        return std::nullopt;
    }
    return std::vector<std::string>{opener, std::string(url)};
}

bool LinkOpener::Open(std::string_view url) {
    ReapFinished();
    const auto args = BuildArguments(url);
    if (!args) return false;
    // These pointers borrow from `args`, which must stay alive until the spawn returns; the list
    // must end in a null.
    std::vector<char*> argv;
    for (const std::string& a : *args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (result != 0) {
        Log::Error("OpenLink: cannot start {}: {}", opener, std::strerror(result));
        return false;
    }
    running.push_back(pid);
    return true;
}

void LinkOpener::ReapFinished() {
    // WNOHANG makes waitpid return 0 for a child still running, which keeps it listed. ECHILD
    // means there is no such child left to wait for, so the id is dropped too.
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

} // namespace pombel
