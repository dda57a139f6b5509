// What the tools' mains share: the exit status of the command line and the
// threads of a process. (The library's messages go to standard error with
// messages_to_stderr of base/message.h.)
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <thread>

// Parses the command line into the app's options. Returns -1 to go on;
// else the exit status: 0 after --help and --version, 1 after an error
// (CLI11 has printed what it has to say).
inline int parse_command_line(CLI::App& app, int argc, char** argv)
{
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    }
    return -1;
}

// Threads per process when none are asked for: every core, or one a rank
// under mpirun.
inline int default_threads(bool mpi)
{
    return mpi ? 1 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
