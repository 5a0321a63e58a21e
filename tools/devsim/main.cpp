// kva-devsim: the simulated KVA-410BRX device(s) for tests and demos.
#include "CSimServer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    // Parses every argument after the program name; a bad option or settings file exits with
    // status 2 and its one-line reason.
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "kva-devsim: %s\nTry kva-devsim --help.\n", error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    CSimServer server(std::move(options));
    // A failed Open exits with status 1; otherwise Run takes over, and main returns 0 once it
    // ends.
    if (!server.Open(error)) {
        std::fprintf(stderr, "kva-devsim: %s\n", error.c_str());
        return 1;
    }
    server.Run();
    return 0;
}
