// Key '0' of the main menu: the level.  Exactly one kind of level is in
// force at a time, so the old one is cleared before the user picks the new
// kind; an answer that names no kind leaves the engine at fixed depth.
#include <cstdint>
#include <cstdlib>

#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/output.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/time/levels.h"

namespace korvane {

namespace {

// The times may be typed with a fraction ("2.5" seconds) or as
// minutes:seconds ("1:30").
void set_seconds_per_move() {
    out("\nseconds pr. move\n? ");
    console_read_seconds(levels.move_time_ms);
    const int64_t seconds = levels.move_time_ms / 1000;
    search.time_budget =
        static_cast<int32_t>(seconds > INT32_MAX ? INT32_MAX : seconds < INT32_MIN ? INT32_MIN : seconds);
}

void set_game_in_minutes() {
    out("\nminutes pr. game\n? ");
    console_read_minutes(levels.game_in_ms);
}

void set_moves_in_minutes() {
    out("\nnumber of moves\n? ");
    console_read_number(levels.moves_in_moves);
    out("\nin minutes\n? ");
    console_read_minutes(levels.moves_in_ms);
}

// Fixed depth: the three depths of the "(x,x,x)" line.
void set_fixed_depths() {
    out("Brute-force depth\n? ");
    console_read_byte(settings.brute_force_depth);
    out("selektive depth\n? ");
    console_read_low_byte(search.selective_depth);
    out("check-search depth\n? ");
    console_read_number(settings.check_search_depth);
}

// Mate in n: a full-width search of 2n - 1 plies on material alone, with
// one selective ply and no check or mate search on top.
void set_mate_in_moves() {
    out("\nnumber of moves\n? ");
    int32_t moves = 0;
    console_read_number(moves);
    const int64_t n = std::llabs(static_cast<int64_t>(moves));
    settings.full_evaluation = 0;
    settings.mate_search_depth = 0;
    search.mate_in_moves = static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n);
    search.selective_depth = 1;
    settings.check_search_depth = 0;
    settings.brute_force_depth = static_cast<int8_t>((2 * n - 1) & 0xff);
}

// The answers of the level question, 1 to 5.
constexpr void (*LEVEL_KINDS[])() = {set_seconds_per_move, set_game_in_minutes,
                                     set_moves_in_minutes, set_fixed_depths, set_mate_in_moves};
constexpr int LEVEL_KIND_COUNT = sizeof LEVEL_KINDS / sizeof LEVEL_KINDS[0];

}  // namespace

void level_menu() {
    out("\n 1. x seconds pr. move");
    out("\n 2. game in x minutes");
    out("\n 3. y moves in x minutes");
    out("\n 4. fixed depth");
    out("\n 5. mate in x moves\n\n? ");
    clear_level();
    int32_t kind = 0;
    console_read_number(kind);
    if (kind >= 1 && kind <= LEVEL_KIND_COUNT) LEVEL_KINDS[kind - 1]();
}

}  // namespace korvane
