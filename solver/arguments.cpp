/*
 * Turns the command line into either a solving run or the settings for the menus. Each argument is
 * looked up in a table of options whose handlers fill one CommandLine; a handler returns
 * RUN_DIALOGUE to go on, and any other status ends the reading and becomes the exit status. Only
 * when all arguments are read are they checked against each other, so their order seldom matters.
 * A problem or files are then solved with the collected options, while a line with neither hands
 * its search options to the menus.
 */
#include "arguments.h"

#include <cctype>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "front_end.h"
#include "memory.h"
#include "output.h"
#include "search.h"
#include "text.h"

namespace marvelon {

namespace {

constexpr const char* VERSION_TEXT = "marvelon 1.0\n";
// Limits such as 256 threads are typed into this text, not taken from the constants, so a change
// to MOST_THREADS must be made here as well.
constexpr const char* USAGE_TEXT =
    "usage: marvelon [SEARCH OPTION...]                 the menus\n"
    "       marvelon --fen POSITION --stip STIPULATION [OPTION...]\n"
    "       marvelon [OPTION...] FILE...                 problem files (- reads standard input)\n"
    "       marvelon --help | --version\n"
    "A helpmate solver: every solution of a helpmate, helpstalemate or series helpmate.\n"
    "  --fen POSITION      a FEN (\"8/8/8/8/8/1B2KN1k/8/8 b - - 0 1\"), marvelon's own\n"
    "                      string (\"8/8/8/8/8/1B2KN1k/8/8/b\") or the board alone (the\n"
    "                      stipulation then says who begins)\n"
    "  --stip STIPULATION  h#N (Black begins, White mates with its N-th move), h#N.5\n"
    "                      (White begins), ser-h#N (N Black moves in a row, none but\n"
    "                      the last giving check, then White mates), h=N, h=N.5,\n"
    "                      ser-h=N (the last move stalemates)\n"
    "  --condition NAME=VALUE   a condition on the solutions, may be repeated:\n"
    "      mate-by=PIECE          the last move is made by PIECE: K Q R B S (or N) P\n"
    "      mate-captures=PIECE    the last move captures PIECE, or: nothing\n"
    "      square=SQUARE:CONTENT  after the last move SQUARE holds CONTENT: empty,\n"
    "                             or a man with its colour such as wQ or bS\n"
    "      free=SQUARE:N          the man on SQUARE moves freely; the other men of\n"
    "                             its side make at most N moves in all\n"
    "  --nightrider        every knight is a nightrider\n"
    "  --set-play          first the set play: the other side begins, one half-move less\n"
    "  --max-solutions N   stop after N solutions\n"
    "  --algebraic         write solutions as 1.Kh3-g4 Ke3-f2 2.Kg4-h3 Bb3-e6#\n"
    "Search options (for the menus as well):\n"
    "  --pruned            prune only with the filters of the last plies and the\n"
    "                      memory, without the goal-directed bounds (which are on by\n"
    "                      default for every mate; a stalemate is searched pruned)\n"
    "  --exhaustive        enumerate every line, without pruning (slow; for checking;\n"
    "                      one thread)\n"
    "  --threads N         search on N threads (1 to 256; default: one per core)\n"
    "  --hash-mb N         memory of positions without solution, in MiB (0 to 65536;\n"
    "                      default 160)\n"
    "  --help              print this text and exit\n"
    "  --version           print the version and exit\n"
    "A FILE holds problems in the keyword language of problem files: BeginProblem,\n"
    "Title, Author, Pieces White Ke1 Sg1 Black Ke8 Pe7 (S the knight), Forsyth,\n"
    "Stipulation, Option SetPlay NoBoard MaxSolutions N, Twin Move/Remove/Add/\n"
    "Exchange/Stipulation/Continued, NextProblem, EndProblem (see marvelon(6)).\n"
    "Each solution is one line, then a summary line: solutions, positions, time.\n"
    "Exit status: 0 solutions found, 1 none, 2 bad input.\n";

// The largest numbers the command line takes for threads and solutions.
constexpr int MOST_THREADS = 256;
constexpr int MOST_SOLUTIONS = 9999999;

// What the command line asked for.
struct CommandLine {
    std::string position;
    std::string stipulation;
    // Kept apart from the text so that an empty value, as in --fen=, still counts as given.
    bool position_given = false;
    bool stipulation_given = false;
    std::vector<std::string> files;
    FrontEndOptions options;
    // Stays false for the search options, which the menus accept too; handle_arguments refuses a
    // line that sets it but names no problem or file.
    bool solving_options_given = false;  // options that need a problem
};

// The returned 0 ends the reading, so arguments after --help are not looked at, while a bad one
// before it has already been refused.
int print_usage(CommandLine&, const std::string&) {
    out("%s", USAGE_TEXT);
    return 0;
}

int print_version(CommandLine&, const std::string&) {
    out("%s", VERSION_TEXT);
    return 0;
}

// Returns the error status so that a caller can report and leave in one statement.
int refuse(const std::string& message) {
    out_error("marvelon: %s (try marvelon --help)\n", message.c_str());
    return USAGE_ERROR_STATUS;
}

// Shares one mode field with --pruned, so the later of the two on the line wins.
int turn_pruning_off(CommandLine& line, const std::string&) {
    line.options.search.mode = SearchMode::EXHAUSTIVE;
    return RUN_DIALOGUE;
}

int turn_goal_bounds_off(CommandLine& line, const std::string&) {
    line.options.search.mode = SearchMode::PRUNED;
    return RUN_DIALOGUE;
}

// A whole number from first to last written in decimal digits alone.
bool read_count(const std::string& text, int first, int last, int& count) {
    // Without this an empty text would pass the loop and count as 0, which --hash-mb allows.
    if (text.empty()) return false;
    long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return false;
        value = 10 * value + (digit - '0');
        // Checked after every digit, so the value is at most last before it is multiplied again
        // and a very long run of digits is refused before it can overflow. With last 256, "2570"
        // stops at 257.
        if (value > last) return false;
    }
    if (value < first) return false;
    // Written only on success; a refused text leaves the caller's number as it was. Leading zeros
    // are accepted, so "008" gives 8.
    count = static_cast<int>(value);
    return true;
}

int set_threads(CommandLine& line, const std::string& value) {
    if (!read_count(value, 1, MOST_THREADS, line.options.search.threads))
        return refuse("--threads needs a number from 1 to " + std::to_string(MOST_THREADS) + ", not " + quoted(value));
    return RUN_DIALOGUE;
}

int set_memory(CommandLine& line, const std::string& value) {
    if (!read_count(value, 0, LARGEST_MEMORY_MEGABYTES, line.options.search.memory_megabytes))
        return refuse("--hash-mb needs a number from 0 to " + std::to_string(LARGEST_MEMORY_MEGABYTES) + ", not " +
                      quoted(value));
    return RUN_DIALOGUE;
}

int take_position(CommandLine& line, const std::string& value) {
    line.position = value;
    line.position_given = true;
    return RUN_DIALOGUE;
}

int take_stipulation(CommandLine& line, const std::string& value) {
    line.stipulation = value;
    line.stipulation_given = true;
    return RUN_DIALOGUE;
}

int take_condition(CommandLine& line, const std::string& value) {
    std::string error;
    // Repeated --condition options all go into the same conditions object; when the reader refuses
    // one, its own error text becomes the message.
    if (!read_condition(value, line.options.conditions, error)) return refuse(error);
    line.solving_options_given = true;
    return RUN_DIALOGUE;
}

int take_nightrider(CommandLine& line, const std::string&) {
    line.options.nightrider = true;
    line.solving_options_given = true;
    return RUN_DIALOGUE;
}

int take_set_play(CommandLine& line, const std::string&) {
    line.options.set_play = true;
    line.solving_options_given = true;
    return RUN_DIALOGUE;
}

int take_algebraic(CommandLine& line, const std::string&) {
    line.options.style = LineStyle::ALGEBRAIC;
    line.solving_options_given = true;
    return RUN_DIALOGUE;
}

int take_max_solutions(CommandLine& line, const std::string& value) {
    if (!read_count(value, 1, MOST_SOLUTIONS, line.options.max_solutions))
        return refuse("--max-solutions needs a number from 1 to " + std::to_string(MOST_SOLUTIONS) + ", not " +
                      quoted(value));
    line.solving_options_given = true;
    return RUN_DIALOGUE;
}

// What an option does with the command line (and its value): RUN_DIALOGUE
// to go on, or the status to exit with.
using OptionHandler = int (*)(CommandLine& line, const std::string& value);

// The name includes its dashes. A handler whose option takes no value is called with an empty
// string.
struct Option {
    const char* name;
    bool takes_value;
    OptionHandler handler;
};

constexpr Option OPTIONS[] = {
    {"--exhaustive", false, turn_pruning_off},
    {"--pruned", false, turn_goal_bounds_off},
    {"--threads", true, set_threads},
    {"--hash-mb", true, set_memory},
    {"--help", false, print_usage},
    {"--version", false, print_version},
    {"--fen", true, take_position},
    {"--stip", true, take_stipulation},
    {"--condition", true, take_condition},
    {"--nightrider", false, take_nightrider},
    {"--set-play", false, take_set_play},
    {"--max-solutions", true, take_max_solutions},
    {"--algebraic", false, take_algebraic},
};

// Only the full name matches, abbreviations do not; nullptr means there is no such option.
const Option* find_option(const std::string& name) {
    for (const Option& option : OPTIONS)
        if (name == option.name) return &option;
    return nullptr;
}

// Reads the arguments into the command line; returns RUN_DIALOGUE when all
// were understood, or the status to exit with.
int read_arguments(int count, const char* const* arguments, CommandLine& line) {
    // Argument 0 is the program's name and is skipped.
    for (int i = 1; i < count; ++i) {
        const std::string argument = arguments[i];
        // A lone "-" is kept as a file name, and so is an empty argument, whose first character
        // reads as the terminating null.
        if (argument == "-" || argument[0] != '-') {
            line.files.push_back(argument);
            continue;
        }
        // --name=value or --name value
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        // Without '=' the position is npos and substr returns the whole argument. Only the first
        // '=' splits: "--condition=mate-by=Q" gives the name "--condition" and the value
        // "mate-by=Q".
        const Option* option = find_option(argument.substr(0, equals));
        // An option without a value is refused when one is attached, as in "--help=x".
        if (option == nullptr || (!option->takes_value && equals != std::string::npos))
            return refuse("unknown argument " + quoted(argument));
        std::string value;
        if (option->takes_value) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < count) {
                // The next argument is taken whatever it looks like, and the increment keeps it
                // from being read again as an option. "--threads --pruned" thus hands "--pruned"
                // to set_threads, which refuses it.
                value = arguments[++i];
            } else {
                return refuse(std::string(option->name) + " needs a value");
            }
        }
        const int status = option->handler(line, value);
        if (status != RUN_DIALOGUE) return status;
    }
    return RUN_DIALOGUE;
}

int solve_standard_input_or_files(const CommandLine& line) {
    // Standard input is read here only when "-" is the sole name; in a longer list it is passed on
    // with the other names.
    if (line.files.size() == 1 && line.files[0] == "-") {
        // Stream buffer iterators read up to the end of input and keep spaces and line breaks,
        // which formatted reading would skip.
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        return solve_problem_text(text, "standard input", line.options);
    }
    return solve_problem_files(line.files, line.options);
}

}  // namespace

int handle_arguments(int count, const char* const* arguments) {
    CommandLine line;
    const int status = read_arguments(count, arguments, line);
    if (status != RUN_DIALOGUE) return status;
    const bool given_problem = line.position_given || line.stipulation_given;
    // Tested before the missing-half checks below, so --stip with a file is reported as a mixture
    // and not as a missing --fen.
    if (given_problem && !line.files.empty())
        return refuse("either --fen and --stip or problem files, not both (" + quoted(line.files[0]) + ")");
    if (given_problem) {
        if (!line.position_given) return refuse("--stip needs --fen");
        if (!line.stipulation_given) return refuse("--fen needs --stip");
        return solve_given_problem(line.position, line.stipulation, line.options);
    }
    if (!line.files.empty()) return solve_standard_input_or_files(line);
    // Reached only when the menus would start, which have no use for options such as --set-play.
    if (line.solving_options_given) return refuse("these options need --fen and --stip or a problem file");
    // The menus take their search options from this shared variable; the solving paths above leave
    // it alone and pass line.options instead.
    search_options = line.options.search;
    return RUN_DIALOGUE;
}

}  // namespace marvelon
