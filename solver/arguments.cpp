#include "arguments.h"

#include <cstring>

#include "output.h"
#include "search.h"

namespace marvelon {

namespace {

constexpr const char* VERSION_TEXT = "marvelon 1.0\n";
constexpr const char* USAGE_TEXT =
    "usage: marvelon [--exhaustive | --help | --version]\n"
    "A helpmate solver: every helpmate of a given length, found from its menus.\n"
    "  --exhaustive  enumerate every line, without pruning (slow; for checking)\n"
    "  --help        print this text and exit\n"
    "  --version     print the version and exit\n";

// What an argument does: RUN_DIALOGUE to go on, or the status to exit with.
using ArgumentHandler = int (*)();

int print_usage() {
    out("%s", USAGE_TEXT);
    return 0;
}

int print_version() {
    out("%s", VERSION_TEXT);
    return 0;
}

int turn_pruning_off() {
    pruning_enabled = false;
    return RUN_DIALOGUE;
}

struct Argument {
    const char* name;
    ArgumentHandler handler;
};

constexpr Argument ARGUMENTS[] = {
    {"--exhaustive", turn_pruning_off},
    {"--help", print_usage},
    {"--version", print_version},
};

}  // namespace

int handle_arguments(int count, const char* const* arguments) {
    for (int i = 1; i < count; ++i) {
        const Argument* known = nullptr;
        for (const Argument& argument : ARGUMENTS)
            if (std::strcmp(arguments[i], argument.name) == 0) known = &argument;
        if (known == nullptr) {
            out_error("marvelon: unknown argument '%s' (try marvelon --help)\n", arguments[i]);
            return USAGE_ERROR_STATUS;
        }
        const int status = known->handler();
        if (status != RUN_DIALOGUE) return status;
    }
    return RUN_DIALOGUE;
}

}  // namespace marvelon
