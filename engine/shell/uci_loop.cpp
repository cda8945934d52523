// The UCI session: the handshake, the command table, and the lines that
// arrive while the engine thinks.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/config/settings.h"
#include "engine/search/search.h"
#include "engine/io/input.h"
#include "engine/shell/loop.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"
#include "engine/shell/uci.h"
#include "engine/shell/uci_state.h"
#include "engine/time/levels.h"

namespace korvane {

UciSession uci;

namespace {

constexpr const char* ENGINE_AUTHOR = "Tolmerin";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* skip_blanks(const char* p) {
    while (*p != '\0' && is_blank(*p)) ++p;
    return p;
}

const char* word_end(const char* p) {
    while (*p != '\0' && !is_blank(*p)) ++p;
    return p;
}

bool word_is(const char* word, const char* end, const char* name) {
    const size_t length = static_cast<size_t>(end - word);
    return std::strlen(name) == length && std::strncmp(word, name, length) == 0;
}

// ---- the commands ------------------------------------------------------------

void uci_command(const char*) {
    protocol_out("id name Korvane %s\n", ENGINE_VERSION);
    protocol_out("id author %s\n", ENGINE_AUTHOR);
    print_uci_options();
    protocol_out("uciok\n");
}

void isready_command(const char*) { protocol_out("readyok\n"); }

void ucinewgame_command(const char*) { uci_new_game(); }

void debug_command(const char* arguments) {
    const char* word = skip_blanks(arguments);
    const char* end = word_end(word);
    if (word_is(word, end, "on"))
        uci.debug = true;
    else if (word_is(word, end, "off"))
        uci.debug = false;
    else
        uci_info_string("debug takes on or off");
}

// stop and ponderhit with no search running, and register (nothing to
// register): nothing to do.
void nothing(const char*) {}

void quit_command(const char*) { std::exit(0); }

struct UciRow {
    const char* word;
    void (*serve)(const char* arguments);
    bool during_search;  // served at once while the engine thinks
};

void stop_during_search(const char*) { uci.stop = true; }

void quit_during_search(const char*) {
    uci.quit = true;
    uci.stop = true;
}

const UciRow COMMANDS[] = {
    {"uci", uci_command, false},
    {"isready", isready_command, true},
    {"ucinewgame", ucinewgame_command, false},
    {"setoption", setoption_command, false},
    {"position", position_command, false},
    {"go", go_command, false},
    {"stop", nothing, false},
    {"ponderhit", nothing, false},
    {"debug", debug_command, true},
    {"register", nothing, false},
    {"quit", quit_command, false},
};

// While the engine thinks, stop ends the search with the best move so far;
// the engine never ponders, so ponderhit (its search is the interface's
// infinite one) does the same; quit ends the search and then the program.
const UciRow SEARCH_COMMANDS[] = {
    {"stop", stop_during_search, true},
    {"ponderhit", stop_during_search, true},
    {"quit", quit_during_search, true},
};

// The first word of the line that names a command; the protocol has an
// unknown word skipped and the rest of the line read ("joho debug on" is
// "debug on").  nullptr when no word of the line is a command; otherwise
// `p` is left after the word.
const UciRow* find_command(const char*& p, const UciRow* rows, size_t count) {
    for (p = skip_blanks(p); *p != '\0'; p = skip_blanks(word_end(p))) {
        const char* end = word_end(p);
        for (size_t i = 0; i < count; ++i) {
            if (!word_is(p, end, rows[i].word)) continue;
            p = end;
            return &rows[i];
        }
    }
    return nullptr;
}

constexpr size_t COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

void report_unknown(const char* line) {
    if (uci.debug) uci_info_string("no command in: %.200s", line);
}

// One line read while the engine thinks.
void serve_during_search(const char* line) {
    const char* p = line;
    const UciRow* row = find_command(p, COMMANDS, COMMAND_COUNT);
    if (row == nullptr) {
        report_unknown(line);
        return;
    }
    for (const UciRow& search_row : SEARCH_COMMANDS) {
        if (std::strcmp(search_row.word, row->word) != 0) continue;
        search_row.serve(p);
        return;
    }
    if (row->during_search) {
        row->serve(p);
        return;
    }
    if (uci.deferred.size() >= UCI_DEFERRED_LIMIT) {
        uci_info_string("too many commands during the search: %.40s dropped", line);
        return;
    }
    uci.deferred.emplace_back(line);
}

char line_buffer[UCI_LINE_SIZE];

// Reads one line; false at the end of input.  A line that fills the buffer
// has lost its end and is not served.
bool read_uci_line() {
    if (!read_line(line_buffer, UCI_LINE_SIZE)) return false;
    if (std::strlen(line_buffer) >= static_cast<size_t>(UCI_LINE_SIZE - 1)) {
        uci_info_string("line longer than %d characters ignored", UCI_LINE_SIZE - 2);
        line_buffer[0] = '\0';
    }
    return true;
}

void serve_deferred_lines() {
    while (!uci.deferred.empty()) {
        const std::string line = uci.deferred.front();
        uci.deferred.erase(uci.deferred.begin());
        serve_uci_line(line.c_str());
    }
}

// What the engine's tables hold when the session starts, and what the
// protocol asks of them for the whole session.
void enter_session() {
    set_output_muted(true);
    // An interface drives the engine: no prompt and no piece letters, and
    // the interface's clock and per-move limits are hard limits.
    session.xboard_mode = 1;
    // UCI has no resignation or draw offer; the interface adjudicates.
    settings.resign_in_lost_position = 0;
    session.play_mode = 0;
    uci.input_ended = uci.quit = uci.stop = false;
    uci.deferred.clear();
    uci.settings = UciSearchSettings{settings.brute_force_depth, search.selective_depth,   settings.check_search_depth,
                                     settings.mate_search_depth, settings.full_evaluation, levels.move_time_ms};
    uci_start_position();
}

}  // namespace

void reset_uci_session() {
    uci = UciSession{};
    set_output_muted(false);
}

bool is_uci_request(const char* line) {
    const char* p = skip_blanks(line);
    const char* end = word_end(p);
    return word_is(p, end, "uci") && *skip_blanks(end) == '\0';
}

void uci_info_string(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    protocol_out("info string %s\n", text);
}

void serve_uci_line(const char* line) {
    const char* p = line;
    const UciRow* row = find_command(p, COMMANDS, COMMAND_COUNT);
    if (row == nullptr) {
        report_unknown(line);
        return;
    }
    row->serve(p);
    if (row->serve == go_command) serve_deferred_lines();
}

// The interface has closed the input: a search with a limit of its own
// runs to it, an analysis stops (nothing else could stop it), and the
// session ends after the move.
void input_has_ended() {
    uci.input_ended = true;
    uci.quit = true;
    if (uci.analysing) uci.stop = true;
}

bool poll_uci_input() {
    if (uci.input_ended && uci.analysing) uci.stop = true;  // nothing else could stop it
    while (!uci.stop && !uci.input_ended && input_line_ready()) {
        if (!read_uci_line()) {
            input_has_ended();
            break;
        }
        serve_during_search(line_buffer);
    }
    return uci.stop;
}

void wait_for_uci_stop() {
    while (!uci.stop && !uci.input_ended) {
        if (!read_uci_line()) {
            input_has_ended();
            return;
        }
        serve_during_search(line_buffer);
    }
}

void uci_session() {
    // The banner and the prompt printed at start-up stay on lines of their
    // own, apart from the protocol's lines.
    out_line_start();
    enter_session();
    uci_command("");
    while (read_uci_line()) {
        serve_uci_line(line_buffer);
        if (uci.input_ended) break;
    }
    // The output stays muted: what the shutdown prints is no UCI line.
}

}  // namespace korvane
