/*
 * Passes the command line to RunApplication and returns its result as the exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
    return pombel::RunApplication(argc, argv);
}
