// Console menus and test suites: the numbered menus a person at the console
// reaches with `help`, the built-in test positions, the runner of EPD suite
// files with its verdict and its trace file korvane.trc, and the small input
// routines all menus share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/search/diagnostics.h"

namespace korvane {

// The menus change the screen and trace settings the search reads
// (engine/search/diagnostics.h) and open the trace file korvane.trc
// (engine/io/records.h).  The trace file stays open after a run; every
// writer writes only while the trace-file depth is above 0.

// The move computation the menus and the runner call: compute_move, which
// lies above the menus; the shell fills it in when it connects the layers.
// Tests put a scripted computation here.
extern void (*console_compute_move)();

// ---- Suite run state ----

// The result string is reference_text: one mark per position of the run,
// '+' solved, '-' wrong, '?' no solution, '.' not run.
constexpr int SUITE_POSITION_LIMIT = 50;  // positions of one run that get a mark
// The tally of a test-suite run.  The member initialisers are the
// program-start values: no run in progress, nothing counted.
struct SuiteRun {
    int32_t position_counter = 0;  // positions taken in the current run, 1-based
    int32_t solved_count = 0;
    int32_t wrong_count = 0;       // also counts wrong verdicts outside runs
    int32_t unsolved_count = 0;    // positions without a solution in the file
    double sumscore = 0;           // root values of all positions of the run added up
    int32_t typed_file_name = 0;   // 1 = the suite file was named by the user, 0 = by a short code
    int32_t running = 0;           // 1 while a run is in progress (the verdict marks only then)
};
extern SuiteRun suite_run;

// Clears the counters, Sumscore and the result string (the analysis command
// does this too); whether a run is in progress and how its file was named
// stay.
void reset_suite_counters();

// ---- Console input routines (all menus) ----

// Set when a console read met the end of input; every menu then returns.
extern int32_t console_input_ended;

// One character of the line (the menus turn letters to upper case), then
// the rest of the line is dropped.  Returns -1 at the end of input.
int console_read_key();
// A decimal number with optional sign into `setting`; the rest of the line
// is dropped.  When no number can be read the setting keeps its value.
// Returns whether a number was read.
bool console_read_number(int32_t& setting);
// A time into `ms` (milliseconds): seconds with an optional fraction ("2",
// "2.5"), or minutes, also as minutes:seconds ("5", "1:30", "0.5").  The
// rest of the line is dropped; without a time the value is kept.
bool console_read_seconds(int64_t& ms);
bool console_read_minutes(int64_t& ms);
// The same for a setting kept in one byte: only the low byte of the number
// is kept, as a signed value.
bool console_read_byte(int8_t& setting);
// A number of which only the low byte counts, kept in a wider setting.
bool console_read_low_byte(int32_t& setting);
// One whitespace-delimited word into position_text (the rest of the line is
// dropped).  False at the end of input, leaving position_text unchanged.
bool console_read_word();
// Drops characters up to and including the next line end (or the end of
// input).
void discard_rest_of_line();
// "Press any key to continue...": waits for one key without echo when
// standard input is a terminal; under a pipe or a file nothing is read.
void press_any_key();

// ---- Menus ----

// The main menu: entered by the command loop's `help`, left with '!'.
void main_menu();
// Key '0' of the main menu: clears the level and sets one kind.
void level_menu();
// Key '4' of the main menu; left with 'X'.
void special_options_menu();
// Key '3' of the main menu: the built-in test positions and a typed one.
void positions_menu();
// Key '5' of the main menu: runs a suite of positions from a file.
void run_suite();

// After every move computation in the menus (called at the end of the
// end-of-move report): for a position with a '!' solution tells whether the
// engine's best move is it.
void verdict();

// "position loaded." and its press any key, after a position was set up.
void position_loaded_message();

// The built-in test positions.
constexpr int BUILT_IN_POSITION_COUNT = 21;
struct BuiltInPosition {
    char key;
    const char* caption;
    const char* position;
};
extern const BuiltInPosition built_in_positions[BUILT_IN_POSITION_COUNT];

// True when the position just loaded can be searched: one king of each
// colour, no pawn on the first or last rank, and the side that has just
// moved not in check.
bool position_is_playable();

// Start-up state of every console table (tests, reset_engine_state).
void reset_console_state();

}  // namespace korvane
