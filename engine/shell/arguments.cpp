// Command-line arguments: --help and --version, nothing else.  Everything
// the engine does is chosen in korvane.ini, through the protocol and in the
// console menus, so the command line stays this small.
#include "engine/shell/arguments.h"

#include <cstring>

#include "engine/io/output.h"
#include "engine/search/search.h"
#include "engine/shell/bench_positions.h"

#ifndef KORVANE_VERSION
// This has to be a string literal, because --version joins it to the text around it at compile
// time.
#define KORVANE_VERSION "unknown"
#endif

namespace korvane {

namespace {

// The default depth of 3 is written out by hand here, so it must change together with
// DEFAULT_BENCH_DEPTH.
constexpr const char* USAGE_TEXT =
    "Usage: korvane [--help | --version | bench [DEPTH]]\n"
    "\n"
    "A chess engine for xboard/WinBoard interfaces and the console.\n"
    "Started without arguments it reads korvane.ini from the working folder,\n"
    "writes games.txt and gameinfo.trc there, and then reads moves and\n"
    "commands from standard input: the xboard protocol from an interface,\n"
    "or a person's moves at the \"> \" prompt (\"help\" opens the menus).\n"
    "\n"
    "The same protocol loop speaks UCI when the first command it reads is\n"
    "\"uci\".\n"
    "\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n"
    "  bench [DEPTH]  search the built-in bench positions DEPTH plies deep\n"
    "                 (3 by default), print the nodes of each, end with\n"
    "                 \"Nodes searched: N\" and \"Nodes/second: N\" and exit\n"
    "\n"
    "See korvane(6) for the commands, menus, files and settings.\n";

// bench [DEPTH]: the bench of the developer tool, with the same signature.
int bench_argument(int argc, const char* const* argv) {
    int depth = DEFAULT_BENCH_DEPTH;
    // argc counts the program and the word bench: 2 keeps the default depth, 3 brings a DEPTH to
    // parse, and more is refused.
    if (argc > 3 || (argc == 3 && !read_bench_depth(argv[2], depth))) {
        out_error("korvane: bench takes one DEPTH from 1 to %d (try 'korvane --help')\n", MAX_SEARCH_PLY);
        return EXIT_BAD_ARGUMENT;
    }
    run_bench(depth);
    return 0;
}

}  // namespace

// The result is either START_ENGINE or an exit status, which is 0 or EXIT_BAD_ARGUMENT.
int handle_arguments(int argc, const char* const* argv) {
    if (argc <= 1) return START_ENGINE;
    const char* first = argv[1];
    // bench is tested first because it checks its own argument count, while the two options below
    // must stand alone.
    if (std::strcmp(first, "bench") == 0) return bench_argument(argc, argv);
    if (argc == 2 && std::strcmp(first, "--help") == 0) {
        out_text(USAGE_TEXT);
        return 0;
    }
    if (argc == 2 && std::strcmp(first, "--version") == 0) {
        out_text("korvane " KORVANE_VERSION "\n");
        return 0;
    }
    // A known option gets here only with something after it, so argv[2] exists: "korvane --help x"
    // reports x as unexpected, "korvane x" reports x as unknown.
    bool known = std::strcmp(first, "--help") == 0 || std::strcmp(first, "--version") == 0;
    const char* wrong = known ? argv[2] : first;
    out_error("korvane: %s argument '%s' (try 'korvane --help')\n", known ? "unexpected" : "unknown", wrong);
    return EXIT_BAD_ARGUMENT;
}

}  // namespace korvane
