// Levels and time allocation.
#include "engine/time/levels.h"

#include <cstdio>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/time/timing.h"

namespace korvane {

int32_t seconds_per_move = 6;
int32_t game_in_minutes = 0;
int32_t fischer_base = 0;
int32_t fischer_increment = 0;
int32_t moves_in_moves = 0;
int32_t moves_in_minutes = 0;
int32_t max_time = 0;

int32_t st_seconds = 0;

BudgetTrace budget_trace = {};


namespace {

// The moves-per-session and increment numbers of the last `level` line.  A
// number the line does not hold keeps its previous value, so "level 0 2:30"
// reads 2 minutes and keeps the increment of the line before.
int32_t level_moves = 0;
int32_t level_increment = 0;

// Under a running clock in xboard mode no move may take more than an
// eighth of the time left plus most of one increment, and never more than a
// quarter of the time left: the increment arrives only after the move.
constexpr int32_t CLOCK_SHARE_DIVISOR = 8;
constexpr int32_t INCREMENT_SHARE_PERCENT = 75;
constexpr int32_t CLOCK_CEILING_DIVISOR = 4;

// The black man that starts on each square a8..h8 of the orthodox array.
bool clock_level_in_force() {
    return game_in_minutes > 0 || moves_in_moves > 0 || fischer_base > 0;
}

// 10 in the starting position, falling as material is exchanged.
int32_t material_level() {
    return (white_material[0] + black_material[0] - double_king_value) /
           (START_MATERIAL / 10);
}

void record_material(int32_t level, int32_t moves_left) {
    budget_trace.material_moves = level * 1000 + moves_left;
    budget_trace.black_material = black_material[0];
    budget_trace.white_material = white_material[0];
    budget_trace.double_king = double_king_value;
    budget_trace.start_material = START_MATERIAL;
}

// Moves to plan for under an increment clock, by material level.
int32_t fischer_moves_left(int32_t level) {
    if (level < 6) return 30;
    if (level == 6) return 24;
    if (level <= 9) return 18;
    return 24;
}

// Moves to plan for under sudden death, by material level.
int32_t game_in_moves_left(int32_t level) {
    if (level < 6) return 30;
    if (level == 6) return 27;
    if (level <= 9) return 24;
    return 27;
}

// Seven or eight black men at home: the opening is played from memory of
// principles, not worth much time.
int32_t opening_reduction(int32_t b) {
    const int32_t h = home_piece_count;
    if (h > 6 && b > 1) {
        b = static_cast<int32_t>(static_cast<int64_t>(b) * (14 - h) / 12);
        if (b <= 2) b = 2;
    }
    return b;
}

// The budget of a clock with 1 second per move ends on the own clock alone.
bool one_second_time_up() {
    const double e = search.clock_now - search.search_start;
    if (game_in_minutes > 0 || fischer_increment == 1) {
        return max_time < 800 || (max_time < 1000 && e > 20) || (max_time < 2000 && e > 30);
    }
    return max_time < 200;
}

void set_hard_limit() {
    search.hard_time_limit = NO_HARD_LIMIT;
    if (!xboard_mode) return;
    if (st_seconds > 0 && seconds_per_move == st_seconds) {
        // Leave the interface a margin for the move to travel.
        const double margin = st_seconds * 5.0 > 10 ? st_seconds * 5.0 : 10;
        search.hard_time_limit = st_seconds * 100.0 - margin;
    } else if (clock_level_in_force() && max_time > 0 && max_time < CLOCK_UNLIMITED) {
        const double share = max_time / CLOCK_SHARE_DIVISOR +
                             fischer_increment * INCREMENT_SHARE_PERCENT;
        const double ceiling = max_time / CLOCK_CEILING_DIVISOR;
        search.hard_time_limit = share < ceiling ? share : ceiling;
    }
}

}  // namespace

void clear_level() {
    search.time_budget = 0;
    game_in_minutes = 0;
    fischer_base = 0;
    fischer_increment = 0;
    search.mate_in_moves = 0;
    moves_in_moves = 0;
    moves_in_minutes = 0;
    seconds_per_move = 0;
    st_seconds = 0;
}

void level_command(const char* line) {
    // The base is scanned straight into the own clock, which so holds the
    // minutes until the next `time` line.
    std::sscanf(line, "level %d%d%d", &level_moves, &max_time, &level_increment);
    search.time_budget = 0;
    search.mate_in_moves = 0;
    seconds_per_move = 0;
    st_seconds = 0;
    if (level_moves != 0) {
        moves_in_moves = level_moves;
        moves_in_minutes = max_time;
        fischer_base = 0;
        fischer_increment = 0;
        game_in_minutes = 0;
    } else {
        moves_in_moves = 0;
        moves_in_minutes = 0;
        if (level_increment > 0) {
            game_in_minutes = 0;
            fischer_base = max_time;
            fischer_increment = level_increment;
        } else {
            fischer_base = 0;
            fischer_increment = 0;
            game_in_minutes = max_time;
        }
    }
    happens[HAPPENS_LEVEL] = '7';
}

void st_command(const char* line) {
    clear_level();
    std::sscanf(line, "st %d", &seconds_per_move);
    search.time_budget = seconds_per_move;
    st_seconds = seconds_per_move;
    happens[HAPPENS_ST] = '9';
}

void sd_command(const char* line) {
    clear_level();
    max_time = CLOCK_UNLIMITED;
    int32_t depth = 0;
    if (std::sscanf(line, "sd %d", &depth) == 1) search.mate_in_moves = (depth - 2) / 2;
}

void time_command(const char* line) {
    std::sscanf(line, "time %d", &max_time);
    happens[HAPPENS_TIME] = '8';
}

void otim_command(const char* line) {
    // The opponent's clock plays no part in the budget.
    int32_t opponent_clock = 0;
    std::sscanf(line, "otim %d", &opponent_clock);
}

int32_t compute_budget() {
    int32_t moves_left = 0;
    double time_left = 0;
    if (moves_in_moves > 0) {
        time_left = max_time / 100;
        const int32_t full_moves = halfmoves_played / 2;
        moves_left = moves_in_moves - full_moves % moves_in_moves + 2;
    }
    const int32_t level = material_level();
    if (fischer_base > 0) {
        const int32_t s = max_time / 100;
        if (s < 3 * fischer_increment + 10) {
            moves_left = 4;
            time_left = s;
        } else {
            moves_left = fischer_moves_left(level);
            time_left = s + static_cast<double>(fischer_increment) * moves_left;
            record_material(level, moves_left);
        }
    }
    if (game_in_minutes > 0) {
        time_left = max_time / 100;
        moves_left = game_in_moves_left(level);
        record_material(level, moves_left);
    }
    budget_trace.time_left = time_left;
    budget_trace.moves_left = moves_left;
    int32_t b = seconds_per_move;
    if (b == 0) b = moves_left > 0 ? static_cast<int32_t>(time_left) / moves_left : 0;
    budget_trace.before_opening = b;
    b = opening_reduction(b);
    budget_trace.after_opening = b;
    return b;
}

void clear_budget_stages() {
    budget_trace.before_opening = budget_trace.after_opening = 0;
    budget_trace.after_adjust = budget_trace.after_scaling = 0;
}

void prepare_budget() {
    home_piece_count = count_home_pieces();
    search.hard_time_limit = NO_HARD_LIMIT;
    if (search.mate_in_moves > 0) return;
    int64_t b = 0;
    if (clock_level_in_force() || seconds_per_move > 0) {
        const int64_t budget = compute_budget();
        b = seconds_per_move > 0 ? budget * adjust_time / 100 : budget;
    } else if (game_in_minutes == 0 && moves_in_moves == 0 && fischer_base == 0 &&
               seconds_per_move == 0) {
        return;  // fixed depth
    } else {
        b = search.time_budget;  // a level setting below 0: the budget as it stands
    }
    if (b > MAX_TIME_BUDGET) b = MAX_TIME_BUDGET;
    budget_trace.after_adjust = static_cast<int32_t>(b);
    b = b <= 1 ? 1 : b * 14 / 10;
    if (b > MAX_TIME_BUDGET) b = MAX_TIME_BUDGET;
    budget_trace.after_scaling = static_cast<int32_t>(b);
    search.time_budget = static_cast<int32_t>(b);
    brute_force_depth = 48;
    check_search_depth = 0;
    set_hard_limit();
}

void end_of_move_level() {
    if (clock_level_in_force()) search.time_budget = 0;
}

bool hard_time_limit_reached() {
    if (search.hard_time_limit == NO_HARD_LIMIT) return false;
    search.read_search_clock();
    return search.clock_elapsed >= search.hard_time_limit;
}

bool time_up_before_root_move(int32_t iteration, bool first_move) {
    if (hard_time_limit_reached()) return true;
    if (search.time_budget <= 0 || iteration < 3) return false;
    search.read_search_clock();
    if (search.time_budget == 1 && one_second_time_up()) return true;
    const int32_t p = search.budget_used_percent();
    if (p > 90) return true;
    return first_move && p - search.iteration_one_percent > 30;
}

bool time_up_at_checkpoint(int32_t iteration) {
    if (hard_time_limit_reached()) return true;
    return search.time_budget > 0 && iteration >= 3 && search.budget_used_percent() > 90;
}

void reset_level_state() {
    home_piece_count = 0;
    seconds_per_move = 6;
    game_in_minutes = 0;
    fischer_base = 0;
    fischer_increment = 0;
    moves_in_moves = 0;
    moves_in_minutes = 0;
    search.mate_in_moves = 0;
    max_time = 0;
    search.time_budget = 0;
    search.hard_time_limit = NO_HARD_LIMIT;
    st_seconds = 0;
    budget_trace = {};
    search.search_start = 0;
    search.clock_now = 0;
    search.clock_elapsed = 0;
    search.iteration_one_percent = 0;
    level_moves = 0;
    level_increment = 0;
}

}  // namespace korvane
