// The end-of-move report: booked after every move computation, before the
// caller plays the move.
#include "engine/shell/report.h"

#include <cstdio>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attacks.h"
#include "engine/rules/game_end.h"
#include "engine/rules/movegen.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/announce.h"
#include "engine/shell/shell.h"
#include "engine/shell/thinking.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// Marks the start of each group of the diagnostic block.
constexpr char SEPARATOR[] = "\n-- diag --";
// The expected line is followed no deeper than this ply.
constexpr int LINE_PLY_LIMIT = 14;

double raw_elapsed = 0;  // hundredths, as read at the start of the report

int32_t engine_view(int32_t value) { return engine_side == BLACK ? -value : value; }

void book_time() {
    search.read_search_clock();
    raw_elapsed = search.clock_elapsed;
    const double t = raw_elapsed <= 0 ? 1 : raw_elapsed;
    search.computed_moves += 1;
    search.total_move_time += t;
    if (t > search.longest_move_time) search.longest_move_time = t;
}

void print_statistics() {
    out("\nnodes: %8.0f;  ", search.node_count);
    out("     of these pseudomoves: %8.0f", search.pseudomove_count);
    out("\nnodes at last ply: %8.0f", search.last_ply_count);
    out("       cut-off's: %8.0f;  ", search.cutoff_count);
    if (search.cutoff_count == 0) search.cutoff_count = 1;
    out("\n %8.1f nodes/cut-off.", search.node_count / search.cutoff_count);
    out("   repeat:%5.0f", search.repeat_count);
}

bool line_wanted() { return use_hashtables > 0 && !bishop_pair_switch(BishopPairSwitch::NO_EXPECTED_LINE); }

// Takes back the moves of a printed line, which stand at index 0 of their plies.
void take_back_line() {
    while (current_ply > 0) {
        const int parent = current_ply - 1;
        side_to_move = static_cast<int8_t>(-side_to_move);
        --current_ply;
        --parent_ply;
        unmake_move(parent, move_from[parent][0], move_to[parent][0]);
    }
    king_capture_flag = 0;
    search.result_code = RESULT_CONTINUE;
}

// The stored move of the position at the current ply, when it belongs to it,
// is a real move and is legal there.
bool stored_line_move(int& from, int& to) {
    if (current_ply >= LINE_PLY_LIMIT) return false;
    search.read_slot(ply_state[current_ply].key_b & hash_maxindex);
    const HashEntry& e = search.current_entry;
    if (e.key_a != ply_state[current_ply].key_a || e.key_b != ply_state[current_ply].key_b) return false;
    if (e.from == LIST_END || e.to > 98) return false;
    from = e.from;
    to = e.to;
    return search.move_is_legal(from, to);
}

void print_closing_lines() {
    if (play_mode == PLAY_SELF) out("  ");
    announce_move(1);
    if (play_mode != PLAY_SELF) out("\n");
    if (quiet_experiment != 0 && play_mode != PLAY_SELF) out("\n  sel.depth=%d", search.reported_selective_depth + 2);
    rules_draw_test();
    if (trace_file_depth > 0 && korvane_trc != nullptr) {
        search.elapsed_text();
        std::fprintf(korvane_trc, "%scalculation of move ended\n\n\n", text_buffer);
    }
    if (in_command_loop == 1 && list_refresh == 0 && play_mode != PLAY_ENDLESS) {
        search.read_search_clock();
        gameinfo_printf("\n%8.2f sec.   calculation of move ended\n\n", search.clock_elapsed / 100);
    }
    if (engine_side == side_to_move) {
        search.read_search_clock();
        out("%d %d %d %8.0f ", search.root_move_depth, engine_view(search.ply[0].value), static_cast<int>(search.clock_elapsed),
            search.node_count);
        if (ics_mode)
            out("tellics whisper kibitz %d %d %d %8.0f ", search.root_move_depth, engine_view(search.ply[0].value),
                search.time_budget, search.node_count);
        out("\nbest move so far: ");
        announce_move(0);
        print_score(search.ply[0].value);
    }
    if (line_wanted()) print_expected_line(play_mode == PLAY_SELF ? 0 : 1);
}

void print_diagnostics() {
    out(SEPARATOR);
    out("( happens= %s)", happens);
    out("   PC-speedfactor (ca. 500 on authors PC in 2008): %d ", speed_factor);
    out(SEPARATOR);
    const BudgetTrace& b = budget_trace;
    out("(seconds_per_move %d * %d %d %d %d final secprmove %d - max_time=%d time_left=%.0f moves_left=%d "
        "bm=%d wm=%d 2k=%d sm=%d ml=%d)",
        seconds_per_move, b.before_opening, b.after_opening, b.after_adjust, b.after_scaling, search.time_budget,
        max_time, b.time_left, b.moves_left, b.black_material, b.white_material, b.double_king,
        b.start_material, b.material_moves);
    out(SEPARATOR);
    out("(Fischerstart, move: %d %d ///", fischer_base, fischer_increment);
    out(" game in %d minutes /// mate in %d /// %d moves in %d minutes)", game_in_minutes, search.mate_in_moves,
        moves_in_moves, moves_in_minutes);
    for (int line = 0; line < 4; ++line) {
        out(SEPARATOR);
        print_hash_report_line(line);
    }
}

}  // namespace

void print_expected_line(int print_flag) {
    search.ply[0].move_index = 0;
    if (search.ply[0].best_from == LIST_END || !is_board_square(search.ply[0].best_from)) {
        happens[HAPPENS_NO_MOVE] = '4';
        return;
    }
    const int found = find_move(search.ply[0].best_from, search.ply[0].best_to);
    if (found < 0) {
        happens[HAPPENS_MOVE_NOT_LISTED] = '5';
        return;
    }
    std::swap(move_from[0][found], move_from[0][0]);
    std::swap(move_to[0][found], move_to[0][0]);
    play_line_move(search.ply[0].best_from, search.ply[0].best_to, print_flag);
    int from, to;
    while (stored_line_move(from, to)) play_line_move(from, to, print_flag);
    take_back_line();
}

void end_of_move_report() {
    book_time();
    if (search.mate_in_solution_value != NO_MATE_SOLUTION) {
        search.ply[0].value = search.mate_in_solution_value;
        search.ply[0].best_from = search.mate_in_solution_from;
        search.ply[0].best_to = search.mate_in_solution_to;
    }
    if (list_refresh == 1) return;
    if (play_mode == PLAY_SELF) {
        print_closing_lines();
        return;
    }
    if (in_command_loop != 1) print_statistics();
    print_closing_lines();
    if (experiment(Experiment::STATISTICS)) print_diagnostics();
    out("\n%d %d %d %d ", search.iteration_depth - 1, engine_view(search.ply[0].value), static_cast<int>(raw_elapsed),
        static_cast<int>(search.node_count));
    announce_move(0);
    print_score(search.ply[0].value);
    if (line_wanted()) {
        out("  line=");
        print_expected_line(1);
    }
    if (solution_mark == '!') verdict();
}

}  // namespace korvane
