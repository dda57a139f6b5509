// What the tools' mains share: the exit status of the command line, its
// numbers in plain decimal, and the threads of a process. (The library's
// messages go to standard error with messages_to_stderr of
// base/message.h.)
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <thread>

#include "base/text_io.h"
#include "run/spinup_accelerated.h"

// Numbers on the command line in plain decimal only, as the tools' tables
// take them: the command-line parser reads an integer with a leading zero
// as octal (-n 010 made 8 members) and 0x... as hexadecimal.
inline std::string plain_decimal_error(const std::string& text)
{
    double x = 0;
    if (decimal_parse(text, &x)) return "";
    return text + " is no plain decimal number (no leading zero, which could be meant as octal, nor hexadecimal, "
                  "infinity or not-a-number)";
}

inline void plain_decimal_numbers(CLI::App& app)
{
    const CLI::Validator decimal(plain_decimal_error, "");
    for (CLI::Option* o : app.get_options()) {
        const std::string type = o->get_type_name();
        if (o->get_type_size() != 0 &&
            (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0 || type.rfind("FLOAT", 0) == 0))
            o->check(decimal);
    }
    for (CLI::App* sub : app.get_subcommands({})) plain_decimal_numbers(*sub);
}

// A number above 0, or at least 0, with a message that names the bound
// (the parser's own prints the largest double in full).
inline CLI::Validator bounded_below(bool strict)
{
    return CLI::Validator(
        [strict](std::string& text) -> std::string {
            if (std::string form = plain_decimal_error(text); !form.empty()) return form;
            double x = 0;
            if (decimal_parse(text, &x) && (strict ? x > 0 : x >= 0)) return "";
            return std::string(strict ? "must be above 0" : "must be at least 0") + ", not " + text;
        },
        strict ? "POSITIVE" : "NONNEGATIVE");
}
inline CLI::Validator positive_number() { return bounded_below(true); }
inline CLI::Validator non_negative_number() { return bounded_below(false); }

// Parses the command line into the app's options. Returns -1 to go on;
// else the exit status: 0 after --help and --version, 1 after an error
// (CLI11 has printed what it has to say).
inline int parse_command_line(CLI::App& app, int argc, char** argv)
{
    plain_decimal_numbers(app);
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

// --spinup-mode into *mode ("standard", the default, or "accelerated");
// `what` says which spinup it chooses. spinup_mode_code gives the
// library's code of the word.
inline void add_spinup_mode(CLI::App& app, std::string* mode, const std::string& what)
{
    app.add_option("--spinup-mode", *mode,
                   what + ": standard (default), or accelerated (steady states of the slow pools and the "
                          "ecosystem's nitrogen worked out semi-analytically, about a third of the years; "
                          "docs/ensembles.md)")
        ->check(CLI::IsMember({"standard", "accelerated"}));
}
inline int spinup_mode_code(const std::string& mode)
{
    return mode == "accelerated" ? SPINUP_ACCELERATED : SPINUP_STANDARD;
}
