// Levels and time allocation.
#include "engine/time/levels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
#include "engine/time/time_text.h"
#include "engine/time/timing.h"

namespace korvane {

Levels levels;
BudgetTrace budget_trace = {};

namespace {

// Under a running clock no move may take more than an eighth of the time
// left plus most of one increment, and never more than a quarter of the
// time left: the increment arrives only after the move.  Close to a time
// control the clock need last only the moves up to it: with n moves to go
// a move may take 1/(n+1) of the time left, and at most half of it.
constexpr int32_t CLOCK_SHARE_DIVISOR = 8;
constexpr double INCREMENT_SHARE = 0.75;
constexpr int32_t CLOCK_CEILING_DIVISOR = 4;
constexpr int32_t LAST_MOVE_DIVISOR = 2;
// Under `st N` the move ends a twentieth of N before the limit, and at
// least the move overhead before it.
constexpr double ST_MARGIN_SHARE = 0.05;

bool clock_level_in_force() { return levels.game_in_ms > 0 || levels.moves_in_moves > 0 || levels.fischer_base_ms > 0; }

// 10 in the starting position, falling as material is exchanged.
int32_t material_level() {
    return (position.white_material[0] + position.black_material[0] - double_king_value) /
           (START_MATERIAL / 10);
}

void record_material(int32_t level, int32_t moves_left) {
    budget_trace.material_moves = level * 1000 + moves_left;
    budget_trace.black_material = position.black_material[0];
    budget_trace.white_material = position.white_material[0];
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
    const int32_t h = game.home_piece_count;
    if (h > 6 && b > 1) {
        b = static_cast<int32_t>(static_cast<int64_t>(b) * (14 - h) / 12);
        if (b <= 2) b = 2;
    }
    return b;
}

// The budget of a clock with 1 second per move ends on the own clock alone.
bool one_second_time_up() {
    const double e = search.clock_now - search.search_start;
    if (levels.game_in_ms > 0 || levels.fischer_increment_ms == 1000) {
        return levels.max_time < 800 || (levels.max_time < 1000 && e > 20) || (levels.max_time < 2000 && e > 30);
    }
    return levels.max_time < 200;
}

// Moves the own clock must last before it is filled again.
int32_t clock_share_divisor() {
    int32_t moves = 0;
    if (levels.moves_to_go > 0)
        moves = levels.moves_to_go;
    else if (levels.moves_in_moves > 0)
        moves = levels.moves_in_moves - (game.halfmoves_played / 2) % levels.moves_in_moves;
    if (moves <= 0 || moves + 1 >= CLOCK_SHARE_DIVISOR) return CLOCK_SHARE_DIVISOR;
    return moves + 1 < LAST_MOVE_DIVISOR ? LAST_MOVE_DIVISOR : moves + 1;
}

// The longest a move may take on the own clock, in hundredths: the time
// left less the interface's delay, shared out as above.
double clock_limit() {
    const double available = levels.max_time - settings.move_overhead / 10.0;
    if (available <= 0) return 0;
    const int32_t divisor = clock_share_divisor();
    const double share = available / divisor + levels.fischer_increment_ms / 10.0 * INCREMENT_SHARE;
    const double ceiling = available / (divisor < CLOCK_CEILING_DIVISOR ? divisor : CLOCK_CEILING_DIVISOR);
    return share < ceiling ? share : ceiling;
}

// The time per move an interface enforces, less a margin, in hundredths.
double move_time_limit() {
    const double given = levels.move_time_limit_ms / 10.0;
    double margin = given * ST_MARGIN_SHARE;
    if (margin < settings.move_overhead / 10.0) margin = settings.move_overhead / 10.0;
    return given > margin ? given - margin : 0;
}

// Only an interface forfeits a move on time: at the console the budget
// arithmetic alone rules, and an analysis runs until the interface asks.
void set_hard_limit() {
    search.hard_time_limit = NO_HARD_LIMIT;
    if (!session.xboard_mode || session.analyze_mode) return;
    if (levels.move_time_limit_ms > 0 && levels.move_time_ms == levels.move_time_limit_ms)
        search.hard_time_limit = move_time_limit();
    if (levels.clock_told && levels.max_time > 0 && levels.max_time < CLOCK_UNLIMITED) {
        const double limit = clock_limit();
        if (search.hard_time_limit == NO_HARD_LIMIT || limit < search.hard_time_limit) search.hard_time_limit = limit;
    }
}

// Steps 1 to 6 of the budget preparation: the budget of the level in force.
void budget_of_level() {
    if (search.mate_in_moves > 0) return;
    int64_t b = 0;
    if (clock_level_in_force() || levels.move_time_ms > 0) {
        const int64_t budget = compute_budget();
        b = levels.move_time_ms > 0 ? budget * settings.adjust_time / 100 : budget;
    } else if (levels.game_in_ms == 0 && levels.moves_in_moves == 0 && levels.fischer_base_ms == 0 &&
               levels.move_time_ms == 0) {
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
    settings.brute_force_depth = 48;
    settings.check_search_depth = 0;
}

// The whole seconds of a time in milliseconds (as a 32-bit number, which
// the budget arithmetic saturates further).
int32_t whole_seconds(int64_t ms) {
    const int64_t seconds = ms / 1000;
    if (seconds > INT32_MAX) return INT32_MAX;
    if (seconds < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(seconds);
}

// scanf-like reading of the three numbers of a `level` line: each number
// read replaces the kept one, and the first that cannot be read ends the
// reading.  BASE is minutes or minutes:seconds, INC seconds with an
// optional fraction.  Returns whether BASE was read.
bool read_level_numbers(const char* line) {
    const char* p = line + 5;  // after "level"
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    const long moves = std::strtol(p, &end, 10);
    if (end == p) return false;
    levels.level_moves = static_cast<int32_t>(moves > INT32_MAX ? INT32_MAX : moves < INT32_MIN ? INT32_MIN : moves);
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (!read_minutes_text(p, levels.level_base_ms)) return false;
    while (*p == ' ' || *p == '\t') ++p;
    read_seconds_text(p, levels.level_increment_ms);
    return true;
}

}  // namespace

void clear_level() {
    search.time_budget = 0;
    levels.game_in_ms = 0;
    levels.fischer_base_ms = 0;
    levels.fischer_increment_ms = 0;
    search.mate_in_moves = 0;
    levels.moves_in_moves = 0;
    levels.moves_in_ms = 0;
    levels.move_time_ms = 0;
    levels.move_time_limit_ms = 0;
    levels.moves_to_go = 0;
}

void level_command(const char* line) {
    // The base is scanned straight into the own clock (its whole minutes),
    // which so holds the minutes until the next `time` line.
    if (read_level_numbers(line)) {
        const int64_t minutes = levels.level_base_ms / 60000;
        levels.max_time = static_cast<int32_t>(minutes > INT32_MAX   ? INT32_MAX
                                               : minutes < INT32_MIN ? INT32_MIN
                                                                     : minutes);
    }
    search.time_budget = 0;
    search.mate_in_moves = 0;
    levels.move_time_ms = 0;
    levels.move_time_limit_ms = 0;
    levels.moves_to_go = 0;
    if (levels.level_moves != 0) {
        levels.moves_in_moves = levels.level_moves;
        levels.moves_in_ms = levels.level_base_ms;
        levels.fischer_base_ms = 0;
        levels.fischer_increment_ms = 0;
        levels.game_in_ms = 0;
    } else {
        levels.moves_in_moves = 0;
        levels.moves_in_ms = 0;
        if (levels.level_increment_ms > 0) {
            levels.game_in_ms = 0;
            levels.fischer_base_ms = levels.level_base_ms;
            levels.fischer_increment_ms = levels.level_increment_ms;
        } else {
            levels.fischer_base_ms = 0;
            levels.fischer_increment_ms = 0;
            levels.game_in_ms = levels.level_base_ms;
        }
    }
    happens[HAPPENS_LEVEL] = '7';
}

void st_command(const char* line) {
    clear_level();
    int32_t seconds = 0;
    if (std::sscanf(line, "st %d", &seconds) == 1) {
        levels.move_time_ms = static_cast<int64_t>(seconds) * 1000;
        levels.move_time_limit_ms = levels.move_time_ms;
    }
    search.time_budget = whole_seconds(levels.move_time_ms);
    happens[HAPPENS_ST] = '9';
}

// `sd N` sets the mate-in level from the depth (N plies hold a mate in
// (N - 2) / 2 moves with room for the defence) and limits the depth.  Both hold: the mate-in level makes the engine report
// and play a mate it finds and look on for a second mating move, and the
// depth cap keeps that search, like every other, within N plies.
void sd_command(const char* line) {
    clear_level();
    levels.max_time = CLOCK_UNLIMITED;
    int32_t depth = 0;
    if (std::sscanf(line, "sd %d", &depth) == 1) {
        search.mate_in_moves = (depth - 2) / 2;
        search.search_depth_cap = depth < 1 ? 0 : depth;
    }
}

void time_command(const char* line) {
    if (std::sscanf(line, "time %d", &levels.max_time) == 1) levels.clock_told = 1;
    happens[HAPPENS_TIME] = '8';
}

void set_own_clock(int32_t hundredths) {
    levels.max_time = hundredths;
    levels.clock_told = 1;
}

void otim_command(const char* line) {
    // The opponent's clock plays no part in the budget.
    int32_t opponent_clock = 0;
    std::sscanf(line, "otim %d", &opponent_clock);
}

int32_t compute_budget() {
    int32_t moves_left = 0;
    double time_left = 0;
    if (levels.moves_in_moves > 0) {
        time_left = levels.max_time / 100;
        const int32_t full_moves = game.halfmoves_played / 2;
        const int32_t to_control =
            levels.moves_to_go > 0 ? levels.moves_to_go : levels.moves_in_moves - full_moves % levels.moves_in_moves;
        moves_left = to_control + 2;
    }
    const int32_t level = material_level();
    if (levels.fischer_base_ms > 0) {
        // With a whole number of seconds of increment this is the arithmetic
        // in whole seconds: s < 3 x increment + 10, s + increment x moves.
        const int32_t s = levels.max_time / 100;
        if (static_cast<int64_t>(s) * 1000 < 3 * levels.fischer_increment_ms + 10000) {
            moves_left = 4;
            time_left = s;
        } else {
            moves_left = fischer_moves_left(level);
            time_left = s + static_cast<double>(levels.fischer_increment_ms) / 1000 * moves_left;
            record_material(level, moves_left);
        }
    }
    if (levels.game_in_ms > 0) {
        time_left = levels.max_time / 100;
        moves_left = game_in_moves_left(level);
        record_material(level, moves_left);
    }
    budget_trace.time_left = time_left;
    budget_trace.moves_left = moves_left;
    int32_t b = whole_seconds(levels.move_time_ms);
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
    game.home_piece_count = count_home_pieces();
    budget_of_level();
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
    levels = Levels{};
    budget_trace = {};
}

}  // namespace korvane
