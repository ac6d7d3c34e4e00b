/*
 * Hands the command line to ServerApp and returns its exit code.
 */
#include "server/app/ServerApp.h"

int main(int argc, char** argv) {
    return pombel::server::ServerApp::Run(argc, argv);
}
