/*
 * Upper-cases names byte by byte; the unsigned char cast keeps toupper's argument in its valid
 * range.
 */
#include "game/progression/CatalogueEnums.h"

#include <cctype>

namespace pombel {

std::string UpperCaseName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace pombel
