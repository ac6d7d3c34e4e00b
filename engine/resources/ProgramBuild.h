#pragma once

#include <cstdint>
#include <optional>

namespace pombel {

// Which build of the program is running: a hash of the linker's build id of
// the main executable, which changes whenever any of its code does. Bakes
// made by code spread over the game (painted pictures) key on it, so a
// changed painter never meets a picture its old code made. Nothing when the
// executable carries no build id.
class ProgramBuild {
public:
    static std::optional<uint64_t> Id();
};

} // namespace pombel
