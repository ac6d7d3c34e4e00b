/*
 * Finds the running executable's build id in its loaded image and hashes it into a 64-bit key. Id
 * walks the loaded modules through a callback that scans the first module's note segments until
 * one yields a build id.
 */
#include "engine/resources/ProgramBuild.h"

#include <cstring>
#include <span>

#include <elf.h>
#include <link.h>

#include "engine/resources/BakeKey.h"

namespace pombel {

namespace {

// Its size is 4 with the terminating zero, which n_namesz counts too.
constexpr char GnuNoteName[] = "GNU";
constexpr uint32_t BakeKeyVersion = 1;

// Rounds up to a multiple of 4, the padding of note names and descriptors: 5 becomes 8, 20 stays
// 20.
size_t Aligned4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// The build id note among `notes`, as a key; nothing without one.
std::optional<uint64_t> BuildIdIn(const uint8_t* notes, size_t size) {
    size_t at = 0;
    while (at + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + at, sizeof(header));
        const size_t nameAt = at + sizeof(header);
        const size_t descAt = nameAt + Aligned4(header.n_namesz);
        const size_t end = descAt + Aligned4(header.n_descsz);
        if (end > size || descAt + header.n_descsz > size) return std::nullopt;
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == sizeof(GnuNoteName) &&
            std::memcmp(notes + nameAt, GnuNoteName, sizeof(GnuNoteName)) == 0 &&
            header.n_descsz > 0) {
            return BakeKey(BakeKeyVersion)
                .Add(std::span<const uint8_t>(notes + descAt, header.n_descsz))
                .Value();
        }
        at = end;
    }
    return std::nullopt;
}

int FindInMainProgram(dl_phdr_info* info, size_t, void* out) {
    auto& found = *static_cast<std::optional<uint64_t>*>(out);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && !found; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        // p_vaddr is relative to the load address, so dlpi_addr must be added.
        found = BuildIdIn(reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr),
                          segment.p_memsz);
    }
    return 1; // the main program is listed first; stop there
}

} // namespace

std::optional<uint64_t> ProgramBuild::Id() {
    // Initialized once, even when first calls race; an empty result is kept too.
    static const std::optional<uint64_t> id = [] {
        std::optional<uint64_t> found;
        dl_iterate_phdr(FindInMainProgram, &found);
        return found;
    }();
    return id;
}

} // namespace pombel
