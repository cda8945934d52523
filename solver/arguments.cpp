#include "arguments.h"

#include <cstring>

#include "output.h"
#include "memory.h"
#include "search.h"

namespace marvelon {

namespace {

constexpr const char* VERSION_TEXT = "marvelon 1.0\n";
constexpr const char* USAGE_TEXT =
    "usage: marvelon [--exhaustive | --pruned] [--threads N] [--hash-mb N] [--help | --version]\n"
    "A helpmate solver: every helpmate of a given length, found from its menus.\n"
    "  --exhaustive  enumerate every line, without pruning (slow; for checking; one thread)\n"
    "  --pruned      prune only with the filters of the last plies and the memory,\n"
    "                without the goal-directed bounds\n"
    "  --threads N   search on N threads (1 to 256; default: one per core)\n"
    "  --hash-mb N   memory of positions without solution, in MiB (0 to 65536; default 160)\n"
    "  --help        print this text and exit\n"
    "  --version     print the version and exit\n";

// The largest number of threads the command line may ask for.
constexpr int MOST_THREADS = 256;

// What an argument does with its value (nullptr for an argument that takes
// none): RUN_DIALOGUE to go on, or the status to exit with.
using ArgumentHandler = int (*)(const char* value);

int print_usage(const char*) {
    out("%s", USAGE_TEXT);
    return 0;
}

int print_version(const char*) {
    out("%s", VERSION_TEXT);
    return 0;
}

int turn_pruning_off(const char*) {
    search_options.mode = SearchMode::EXHAUSTIVE;
    return RUN_DIALOGUE;
}

int turn_goal_bounds_off(const char*) {
    search_options.mode = SearchMode::PRUNED;
    return RUN_DIALOGUE;
}

// A whole number from first to last written in decimal digits alone.
bool read_count(const char* text, int first, int last, int& count) {
    if (*text == '\0') return false;
    long value = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') return false;
        value = 10 * value + (*digit - '0');
        if (value > last) return false;
    }
    if (value < first) return false;
    count = static_cast<int>(value);
    return true;
}

int set_threads(const char* value) {
    if (!read_count(value, 1, MOST_THREADS, search_options.threads)) {
        out_error("marvelon: --threads wants a number from 1 to %d, not '%s'\n", MOST_THREADS, value);
        return USAGE_ERROR_STATUS;
    }
    return RUN_DIALOGUE;
}

int set_memory(const char* value) {
    if (!read_count(value, 0, LARGEST_MEMORY_MEGABYTES, search_options.memory_megabytes)) {
        out_error("marvelon: --hash-mb wants a number from 0 to %d, not '%s'\n", LARGEST_MEMORY_MEGABYTES, value);
        return USAGE_ERROR_STATUS;
    }
    return RUN_DIALOGUE;
}

struct Argument {
    const char* name;
    ArgumentHandler handler;
    bool takes_value;
};

constexpr Argument ARGUMENTS[] = {
    {"--exhaustive", turn_pruning_off, false},
    {"--pruned", turn_goal_bounds_off, false},
    {"--threads", set_threads, true},
    {"--hash-mb", set_memory, true},
    {"--help", print_usage, false},
    {"--version", print_version, false},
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
        const char* value = nullptr;
        if (known->takes_value) {
            if (i + 1 == count) {
                out_error("marvelon: %s wants a value (try marvelon --help)\n", arguments[i]);
                return USAGE_ERROR_STATUS;
            }
            value = arguments[++i];
        }
        const int status = known->handler(value);
        if (status != RUN_DIALOGUE) return status;
    }
    return RUN_DIALOGUE;
}

}  // namespace marvelon
