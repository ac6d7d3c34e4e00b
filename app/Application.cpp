#include "app/Application.h"

#include <CLI/CLI.hpp>

namespace pombel {

int RunApplication(int argc, char** argv) {
    CLI::App cli{"Pombel"};
    CLI11_PARSE(cli, argc, argv);
    return 0;
}

} // namespace pombel
