/*
 * Renames a store file and its SQLite side files to a numbered name in the same folder, as one
 * group. A free number is found first, then the list of existing files is built, and only then
 * does the renaming start. The finished entries of that list are what a failure walks back
 * through.
 */
#include "engine/store/StoreQuarantine.h"

#include <system_error>
#include <utility>
#include <vector>

namespace pombel {

namespace {

// Far more moved-aside files than a player could collect; stops the search
// from running forever on a folder that answers oddly.
constexpr int MaxMovedAsideNumber = 100000;
constexpr const char* MovedAsideInfix = ".corrupt-";

// Appending with += extends the file name itself, where /= would add a folder level: "a.db"
// becomes "a.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// symlink_status so that a dangling link also counts as taken.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

bool StoreQuarantine::AnyExists(const std::filesystem::path& file) {
    if (Exists(file)) return true;
    for (const char* suffix : CompanionSuffixes) {
        if (Exists(WithSuffix(file, suffix))) return true;
    }
    return false;
}

std::filesystem::path StoreQuarantine::NextFreePath(const std::filesystem::path& file) {
    for (int number = 1; number <= MaxMovedAsideNumber; ++number) {
        std::filesystem::path candidate = file;
        candidate += MovedAsideInfix + std::to_string(number);
        // A leftover companion alone blocks a number: if only "a.db.corrupt-1-wal" exists, the
        // result is "a.db.corrupt-2". No rename then lands on an older file.
        if (!AnyExists(candidate)) return candidate;
    }
    return {};
}

std::optional<std::filesystem::path> StoreQuarantine::MoveAside(const std::filesystem::path& file,
                                                                std::string& error) {
    const std::filesystem::path target = NextFreePath(file);
    if (target.empty()) {
        error = "no free name to move it to";
        return std::nullopt;
    }

    // Stays empty when neither the file nor a companion exists; the target is then returned with
    // nothing moved.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;
    if (Exists(file)) moves.emplace_back(file, target);
    for (const char* suffix : CompanionSuffixes) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        if (Exists(from)) moves.emplace_back(from, WithSuffix(target, suffix));
    }

    for (size_t done = 0; done < moves.size(); ++done) {
        std::error_code failure;
        std::filesystem::rename(moves[done].first, moves[done].second, failure);
        if (!failure) continue;

        // With three moves and the last one failing, done is 2, so the undo loop visits 1 and then
        // 0 and skips the failed entry. A failed undo is added to the error text and the remaining
        // ones are still tried.
        error = "cannot move " + moves[done].first.string() + ": " + failure.message();
        // Put back what already moved, so the file never sits apart from its log.
        for (size_t undo = done; undo-- > 0;) {
            std::error_code undoFailure;
            std::filesystem::rename(moves[undo].second, moves[undo].first, undoFailure);
            if (undoFailure) {
                error += "; also cannot move " + moves[undo].second.string() +
                         " back: " + undoFailure.message();
            }
        }
        return std::nullopt;
    }
    return target;
}

} // namespace pombel
