// Key '5' of the main menu: a suite of test positions from a file.  Every
// position is set up, a move computed under the level in force and compared
// with the solution written in the file; at the end the result string shows
// each position's outcome, with the time the run took and the sum of the
// root scores.  On request every search of the run writes its trace to
// korvane.trc.
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/clock.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/lines.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// Suite files a user can name by a short code; the names are used as they
// stand, relative to the working folder.
struct SuiteCode {
    const char* code;
    const char* file_name;
};
constexpr SuiteCode SUITE_CODES[] = {
    {"b", "badmoves.epd"}, {"bt", "bt2630.epd"},   {"c", "Colditz.epd"},
    {"e", "endgmate.epd"}, {"i", "insufmat.epd"},  {"rb", "rookbish.epd"},
    {"l", "Brisek1.epd"},  {"m", "matesrch.epd"},  {"t", "timetest.epd"},
};

// Lines are read into a buffer of 240 bytes: 239 characters and the end.
constexpr int SUITE_LINE_SIZE = 240;

constexpr const char* TRACE_FILE_NAME = "korvane.trc";

// What the user chose at the start of a run, and what the run changes for
// its duration.
struct RunChoices {
    int32_t position_number = 0;  // 0 = all, n > 0 only the n-th, n < 0 skip -n
    int32_t pause = 0;            // 1 = press a key before and after each position
    int32_t saved_trace_depth = 0;
    int32_t saved_screen_info = 0;
    int32_t saved_random_weight = 0;
};

void mark_result(char mark) {
    if (!suite_run.running) return;
    if (suite_run.position_counter < 1 || suite_run.position_counter > SUITE_POSITION_LIMIT) return;
    reference_text[suite_run.position_counter - 1] = mark;
}

double seconds_since(double start) { return (read_clock() - start) / 100; }

// The file of a short code, or the word itself as a file name.
const char* suite_file_name(const char* word) {
    for (const SuiteCode& entry : SUITE_CODES) {
        if (std::strcmp(entry.code, word) == 0) {
            suite_run.typed_file_name = 0;
            return entry.file_name;
        }
    }
    suite_run.typed_file_name = 1;
    return word;
}

void ask_file_name() {
    out("Type in an epd filename [example: wac.epd]\n");
    out("(must be in engine folder)\n");
    out("or choose from below:\n\n");
    out("  (e=endgame, i=insufmat, rb=rookbish\n");
    out("  b=badmoves, bt=bt2630, c=Colditz, l=Brisek1,");
    out(" m=matesrch, t=timetest)\n\n? ");
}

// A new korvane.trc for this run; an earlier run's file is closed first.
// When it cannot be created the run goes on without a trace.
void create_trace_file() {
    if (korvane_trc != nullptr) std::fclose(korvane_trc);
    korvane_trc = std::fopen(TRACE_FILE_NAME, "w");
    if (korvane_trc != nullptr) return;
    out("\ncannot create %s - this run writes no trace\n", TRACE_FILE_NAME);
    trace_file_depth = 0;
}

void ask_switches(RunChoices& run) {
    out("Which position number do you want (0=all)\n? ");
    console_read_number(run.position_number);
    if (run.position_number <= 0) {
        out("Pause at every position (1=yes)\n? ");
        console_read_number(run.pause);
    } else {
        run.pause = 1;
    }
    trace_file_depth = 0;
    print_hash_io = 0;
    print_prevalues = 0;
    out("Make a tracefile (korvane.trc) (depth/0=no)\n? ");
    console_read_number(trace_file_depth);
    if (trace_file_depth > 0) {
        create_trace_file();
    }
    if (trace_file_depth > 0) {
        out("Print read and write hash (1=yes/0=no)\n? ");
        console_read_number(print_hash_io);
        out("Print prevalue of moves (1=yes/0=no)\n? ");
        console_read_number(print_prevalues);
    }
    exit_on_right = 0;
    out("Exit position when right move is found (1=yes)\n? ");
    console_read_number(exit_on_right);
    int32_t full_info = 0;
    out("Show full info? (1=yes)\n? ");
    console_read_number(full_info);
    screen_info = full_info != 0 ? 1 : 0;
    line_style = full_info != 0 ? 1 : 0;
}

// One line of the file without '\r', its line end kept as the file had it.
// The rest of a line longer than the buffer is dropped: it belongs to the
// position above it, not to a new one.  False at the end of the file.
bool read_suite_line(FILE* file, char* line) {
    int c = std::getc(file);
    if (c == EOF) return false;
    int length = 0;
    while (c != EOF && c != '\n') {
        if (c != '\r' && length < SUITE_LINE_SIZE - 2) line[length++] = static_cast<char>(c);
        c = std::getc(file);
    }
    if (c == '\n') line[length++] = '\n';
    line[length] = '\0';
    return true;
}

bool is_blank_line(const char* line) {
    for (; *line != '\0'; ++line)
        if (*line != ' ' && *line != '\t' && *line != '\n') return false;
    return true;
}

bool computed_move_is(int from, int to) { return search.ply[0].best_from == from && search.ply[0].best_to == to; }

// Counts the outcome of a computed position.  For a '!' position the verdict
// has already marked it and counted a wrong move.
void classify_position() {
    if (game.solution_to == 0) {
        ++suite_run.unsolved_count;
        mark_result('?');
        return;
    }
    const bool played_solution = computed_move_is(game.solution_from, game.solution_to);
    if (game.solution_mark == '!') {
        if (played_solution) ++suite_run.solved_count;
        return;
    }
    // A move to avoid: any other move solves the position.
    if (!played_solution) {
        ++suite_run.solved_count;
        if (!suite_run.typed_file_name) mark_result('+');
    } else if (!suite_run.typed_file_name) {
        mark_result('-');
    }
}

// A line whose position cannot be searched (no king, two kings, a pawn on
// the last rank, the side not to move in check) is shown and counted among
// the unsolved positions without being computed.
void refuse_damaged_position() {
    out("\n This line holds no position the engine can play - not computed.\n");
    ++suite_run.unsolved_count;
    mark_result('?');
}

void run_position(const char* line, const RunChoices& run) {
    set_position_text(line);
    load_position();
    if (!position_is_playable()) {
        refuse_damaged_position();
        return;
    }
    if (experiment(Experiment::EXCHANGE_DUMP)) dump_static_exchange();
    out("\n%s", reference_text);
    if (run.pause == 1) {
        press_any_key();
        out("\nComputing a move now.....\n");
    }
    clear_hash_table();
    solution_found = 0;
    console_compute_move();
    suite_run.sumscore += search.ply[0].value;
    classify_position();
    if (run.pause == 1) press_any_key();
}

// Whether the run has taken all positions it may.  With a chosen position
// number the counting goes on past the marked positions, so that any line
// of a longer file can be chosen.
bool run_is_full(const RunChoices& run) {
    return run.position_number <= 0 && suite_run.position_counter >= SUITE_POSITION_LIMIT;
}

// Runs the positions of the file; returns the clock at the first line.
double run_lines(FILE* file, RunChoices& run) {
    char line[SUITE_LINE_SIZE];
    bool have_line = read_suite_line(file, line);
    const double start = read_clock();
    for (; have_line && !console_input_ended; have_line = read_suite_line(file, line)) {
        if (run_is_full(run)) break;
        if (is_blank_line(line)) continue;
        out("\n%s", line);
        if (line[0] == '#') {
            if (line[1] == 'x') break;
            continue;
        }
        if (run.position_number < 0) {
            ++run.position_number;
            continue;
        }
        ++suite_run.position_counter;
        if (run.position_number != 0 && run.position_number != suite_run.position_counter) continue;
        run_position(line, run);
        if (run.position_number > 0 || search.stop_flag != 0) break;
    }
    return start;
}

void print_summary(double seconds) {
    out("\n [+ :solved]  [- :wrong]  [? :no solution in the input-position]\n");
    print_ruler();
    out("\n%s\n", reference_text);
    out("\n The test lasted for %8.2f sec.     %d positions solved", seconds, suite_run.solved_count);
    out("\n %d positions wrong solution  |  %d positions unsolved/without a solution\n", suite_run.wrong_count,
        suite_run.wrong_count + suite_run.unsolved_count);
    out(" Sumscore = %10.0f\n", suite_run.sumscore);
}

void restore_settings(const RunChoices& run) {
    screen_trace_depth = run.saved_trace_depth;
    screen_info = run.saved_screen_info;
    settings.open_random_moves_weight = run.saved_random_weight;
}

void start_run(RunChoices& run) {
    run.saved_trace_depth = screen_trace_depth;
    run.saved_screen_info = screen_info;
    run.saved_random_weight = settings.open_random_moves_weight;
    screen_trace_depth = -30000;
    settings.open_random_moves_weight = 0;
    suite_run.solved_count = 0;
    suite_run.wrong_count = 0;
    suite_run.unsolved_count = 0;
    suite_run.sumscore = 0;
    suite_run.position_counter = 0;
}

// The end of a run: the settings come back and the trace gets its last line
// (the file stays open until the program ends).
void end_run(FILE* file, const RunChoices& run, double seconds) {
    analysis_line = 0;
    suite_run.running = 0;
    exit_on_right = 0;
    restore_settings(run);
    std::fclose(file);
    if (trace_file_depth > 0) {
        trace_printf("\n%8.2f sec.   End of Disc-trace\n", seconds);
        if (korvane_trc != nullptr) std::fflush(korvane_trc);
        trace_file_depth = 0;
    }
}

}  // namespace

void run_suite() {
    RunChoices run;
    start_run(run);
    ask_file_name();
    if (!console_read_word()) {
        restore_settings(run);
        return;
    }
    char file_name[POSITION_TEXT_SIZE];
    std::memcpy(file_name, position.position_text, sizeof file_name);
    FILE* file = std::fopen(suite_file_name(file_name), "r");
    if (file == nullptr) {
        out("Bad OPEN of file...");
        restore_settings(run);
        return;
    }
    std::memset(reference_text, '.', SUITE_POSITION_LIMIT);
    reference_text[SUITE_POSITION_LIMIT] = '\0';
    analysis_line = 1;
    suite_run.running = 1;
    clear_hash_table();
    game.halfmoves_played = 0;
    ask_switches(run);
    const double start = run_lines(file, run);
    const double seconds = seconds_since(start);
    print_summary(seconds);
    if (run.position_number <= 0) press_any_key();
    end_run(file, run, seconds);
}

void verdict() {
    if (game.solution_mark != '!' || game.solution_to == 0) return;
    if (search.ply[0].best_from == game.solution_from && search.ply[0].best_to == game.solution_to) {
        out("\nRight move, KORVANE!\n");
        mark_result('+');
        if (trace_file_depth > 0) trace_printf("\nCorrect solution!\n\n");
        return;
    }
    out("\nWrong, KORVANE...  The right move is ");
    ++suite_run.wrong_count;
    mark_result('-');
    if (trace_file_depth > 0) trace_printf("\nIncorrect solution!\n\n");
    if (!suite_run.typed_file_name) {
        print_piece_letter(board[game.solution_from]);
        print_square(game.solution_from);
        print_square(game.solution_to);
    } else {
        out("-");
        print_piece_letter(board[game.solution_from]);
        print_square(game.solution_from);
    }
    out("\n");
}

}  // namespace korvane
