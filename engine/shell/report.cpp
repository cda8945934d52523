// The end-of-move report: booked after every move computation, before the
// caller plays the move.
#include "engine/shell/report.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/board/random.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attack_sets.h"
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
#include "engine/time/time_text.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// Marks the start of each group of the diagnostic block.
constexpr char SEPARATOR[] = "\n-- diag --";
// The expected line is followed no deeper than this ply.
constexpr int LINE_PLY_LIMIT = 14;

// Kept apart from search.clock_elapsed, which print_closing_lines reads afresh, so the last result
// line still shows the time at which the computation ended.
double raw_elapsed = 0;  // hundredths, as read at the start of the report

// Root values are kept from White's view. With the engine playing Black, a stored 50 becomes -50.
int32_t engine_view(int32_t value) { return game.engine_side == BLACK ? -value : value; }

// A reading of zero or less is booked as one hundredth, so each computation adds something to the
// total; raw_elapsed itself keeps the unadjusted reading for printing.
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
    // Avoids a division by zero below. The 0 has already been printed, but the counter itself
    // stays at 1 afterwards.
    if (search.cutoff_count == 0) search.cutoff_count = 1;
    out("\n %8.1f nodes/cut-off.", search.node_count / search.cutoff_count);
    out("   repeat:%5.0f", search.repeat_count);
}

// After its first move the line is read out of the hash table, so without tables there is nothing
// to follow.
bool line_wanted() { return settings.use_hashtables > 0 && !bishop_pair_switch(BishopPairSwitch::NO_EXPECTED_LINE); }

// Takes back the moves of a printed line, which stand at index 0 of their plies.
void take_back_line() {
    // Works from the deepest ply back to the root: from ply 3 it takes back the moves in rows 2, 1
    // and 0. Side and ply counters are set to the parent before unmake_move is called with that
    // parent's move.
    while (position.current_ply > 0) {
        const int parent = position.current_ply - 1;
        position.side_to_move = static_cast<int8_t>(-position.side_to_move);
        --position.current_ply;
        --position.parent_ply;
        unmake_move(parent, move_from[parent][0], move_to[parent][0]);
    }
    // The walk shares these with the search, so they are cleared rather than left as the last ply
    // of the line set them.
    check.king_capture_flag = 0;
    search.result_code = RESULT_CONTINUE;
}

// The stored move of the position at the current ply, when it belongs to it,
// is a real move and is legal there.
bool stored_line_move(int& from, int& to) {
    // This limit also ends a line whose stored moves lead back to an earlier position, which could
    // otherwise be followed round and round.
    if (position.current_ply >= LINE_PLY_LIMIT) return false;
    // The low bits of key_b choose the slot, so different positions can share one. Both full keys
    // must match before the entry's move is used.
    search.read_slot(position.ply_state[position.current_ply].key_b & hash_maxindex);
    const HashEntry& e = search.current_entry;
    if (e.key_a != position.ply_state[position.current_ply].key_a || e.key_b != position.ply_state[position.current_ply].key_b) return false;
    // Square 98 is h8: (98 - 10) / 10 gives rank 8 and (98 - 10) % 10 gives file 8. A larger
    // to-code therefore names no board square.
    if (e.from == LIST_END || e.to > 98) return false;
    from = e.from;
    to = e.to;
    return search.move_is_legal(from, to);
}

void print_closing_lines() {
    if (session.play_mode == PLAY_SELF) out("  ");
    announce_move(1);
    if (session.play_mode != PLAY_SELF) out("\n");
    if (settings.quiet_experiment != 0 && session.play_mode != PLAY_SELF)
        out("\n  sel.depth=%d", search.reported_selective_depth + 2);
    rules_draw_test();
    if (trace_file_depth > 0 && korvane_trc != nullptr) {
        search.elapsed_text();
        std::fprintf(korvane_trc, "%scalculation of move ended\n\n\n", text_buffer);
    }
    if (protocol.in_command_loop == 1 && protocol.list_refresh == 0 && session.play_mode != PLAY_ENDLESS) {
        search.read_search_clock();
        gameinfo_printf("\n%8.2f sec.   calculation of move ended\n\n", search.clock_elapsed / 100);
    }
    // think flips engine_side before it computes: with BLACK set and White to move, the flip gives
    // WHITE and this test holds.
    if (game.engine_side == position.side_to_move) {
        search.read_search_clock();
        // Depth, score, hundredths of a second and nodes, in the order of xboard's thinking
        // output. The score has to be the engine's view, not White's.
        out("%d %d %d %8.0f ", search.root_move_depth, engine_view(search.ply[0].value),
            static_cast<int>(search.clock_elapsed), search.node_count);
        if (protocol.ics_mode) {
            // Starts a fresh line, because the interface recognises a command only at the
            // beginning of one. The third number here is the time budget, not the time used.
            out_line_start();
            out("tellics whisper kibitz %d %d %d %8.0f ", search.root_move_depth, engine_view(search.ply[0].value),
                search.time_budget, search.node_count);
        }
        out("\nbest move so far: ");
        announce_move(0);
        print_score(search.ply[0].value);
    }
    // In self-play the line is still walked, only silently, so the reordering of the root list and
    // the happens marks occur there too.
    if (line_wanted()) print_expected_line(session.play_mode == PLAY_SELF ? 0 : 1);
}

void print_diagnostics() {
    out(SEPARATOR);
    out("( happens= %s)", happens);
    out("   PC-speedfactor (ca. 500 on authors PC in 2008): %d ", speed_factor);
    out(SEPARATOR);
    const BudgetTrace& b = budget_trace;
    // Whole minutes and seconds print as numbers, as they always did; other
    // times as minutes:seconds and decimal seconds.
    char move_time[TIME_TEXT_SIZE], base[TIME_TEXT_SIZE], increment[TIME_TEXT_SIZE];
    // These two buffers hide the globals of the same names for the rest of the function;
    // session.play_mode, for example, cannot be read below this point.
    char game[TIME_TEXT_SIZE], session[TIME_TEXT_SIZE];
    seconds_text(levels.move_time_ms, move_time);
    minutes_text(levels.fischer_base_ms, base);
    seconds_text(levels.fischer_increment_ms, increment);
    minutes_text(levels.game_in_ms, game);
    minutes_text(levels.moves_in_ms, session);
    out("(seconds_per_move %s * %d %d %d %d final secprmove %d - max_time=%d time_left=%.0f moves_left=%d "
        "bm=%d wm=%d 2k=%d sm=%d ml=%d)",
        move_time, b.before_opening, b.after_opening, b.after_adjust, b.after_scaling, search.time_budget,
        levels.max_time, b.time_left, b.moves_left, b.black_material, b.white_material, b.double_king, b.start_material,
        b.material_moves);
    out(SEPARATOR);
    out("(Fischerstart, move: %s %s ///", base, increment);
    out(" game in %s minutes /// mate in %d /// %d moves in %s minutes)", game, search.mate_in_moves,
        levels.moves_in_moves, session);
    for (int line = 0; line < 4; ++line) {
        out(SEPARATOR);
        print_hash_report_line(line);
    }
}

}  // namespace

// Must be called at ply 0. It plays the best root move, follows the hash table from there and
// takes everything back. Without a usable root move it only marks the happens line.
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
    // take_back_line reads index 0 of each ply, so the best move has to stand there. If it was
    // found at index 5, it changes places with the first move; no move is lost, but the new order
    // remains after the walk.
    std::swap(move_from[0][found], move_from[0][0]);
    std::swap(move_to[0][found], move_to[0][0]);
    play_line_move(search.ply[0].best_from, search.ply[0].best_to, print_flag);
    int from, to;
    while (stored_line_move(from, to)) play_line_move(from, to, print_flag);
    take_back_line();
}

namespace {

// What a walk along the expected line touches besides the plies it plays:
// kept before it and put back after.
struct WalkScratch {
    // The initialisers copy the current values at the moment of construction, so an object must be
    // created before the walk changes anything. A new member needs its counterpart in restore.
    int32_t seed = random_seed, root_term = search.root_random;
    double nodes = search.node_count;
    HashCounters counters = hash_counters;
    int32_t walk_horizon = search.horizon, walk_depth_limit = search.depth_limit, code = search.result_code;
    int8_t capture_flag = check.king_capture_flag, check_ray = check.indicator, checker = check.checking_square;
    int8_t checked_king = check.king_square, second_ray = check.second_direction, mode = generation_mode;
    int16_t generated = generated_count;
    int32_t rejected = rejected_count;
    uint32_t key_a = position.current_key_a, key_b = position.current_key_b;
    int8_t white_map[120], black_map[120], line[120];
    // The marks by which the deepest ply reached is found (for the
    // statistics and the seldepth an interface is told).
    int8_t reached[LINE_PLY_LIMIT + 2];
    WalkScratch() {
        // Brings the maps up to date first; otherwise the copies below could belong to an earlier
        // position and restore would put those back.
        ensure_attack_maps();
        // The walk gets no deeper than ply 14, because stored_line_move refuses to go on from
        // there. The 16 entries cover plies 0 to 15.
        for (int p = 0; p < LINE_PLY_LIMIT + 2; ++p) reached[p] = position.ply_state[p].ep_square;
        std::memcpy(white_map, white_attacks, sizeof white_map);
        std::memcpy(black_map, black_attacks, sizeof black_map);
        std::memcpy(line, check.line, sizeof line);
    }
    // Puts back neither the men, the side to move nor the ply counters, so the moves must have
    // been taken back before it runs. Ply 0 is left out of the loop, as it belongs to the game
    // position and not to the walk.
    void restore() const {
        for (int p = 1; p < LINE_PLY_LIMIT + 2; ++p) position.ply_state[p].ep_square = reached[p];
        random_seed = seed;
        search.root_random = root_term;
        search.node_count = nodes;
        hash_counters = counters;
        search.horizon = walk_horizon;
        search.depth_limit = walk_depth_limit;
        search.result_code = code;
        check.king_capture_flag = capture_flag;
        check.indicator = check_ray;
        check.checking_square = checker;
        check.king_square = checked_king;
        check.second_direction = second_ray;
        generation_mode = mode;
        generated_count = generated;
        rejected_count = rejected;
        position.current_key_a = key_a;
        position.current_key_b = key_b;
        std::memcpy(white_attacks, white_map, sizeof white_map);
        std::memcpy(black_attacks, black_map, sizeof black_map);
        note_maps_written();  // the maps are those of before: a snapshot of them must be read again
        std::memcpy(check.line, line, sizeof line);
    }
};

}  // namespace

// Fills the caller's arrays with the expected line and returns its length, at most the smaller of
// room and 14: one root move plus stored moves from plies 1 to 13. Returns 0 away from the root or
// without a legal best move. Unlike print_expected_line it tests legality directly, without
// searching the root list or marking the happens line.
int expected_line_moves(int8_t* from, int8_t* to, int room) {
    if (room <= 0 || position.current_ply != 0 || !is_board_square(search.ply[0].best_from)) return 0;
    // Taken before the first legality test, since that test may already alter the check fields and
    // generator counters saved here.
    const WalkScratch scratch;
    int count = 0;
    if (search.move_is_legal(search.ply[0].best_from, search.ply[0].best_to)) {
        from[count] = search.ply[0].best_from;
        to[count] = search.ply[0].best_to;
        ++count;
        play_line_move(search.ply[0].best_from, search.ply[0].best_to, 0);
        int f, t;
        // The room test comes first, so with the arrays full no further move is looked up or
        // written.
        while (count < room && stored_line_move(f, t)) {
            from[count] = static_cast<int8_t>(f);
            to[count] = static_cast<int8_t>(t);
            ++count;
            play_line_move(f, t, 0);
        }
    }
    // Move k leads from ply k to ply k + 1, so the caller's arrays serve as the undo list: after
    // three moves, entries 2, 1 and 0 are taken back in turn.
    while (position.current_ply > 0) {
        const int parent = position.current_ply - 1;
        position.side_to_move = static_cast<int8_t>(-position.side_to_move);
        --position.current_ply;
        --position.parent_ply;
        unmake_move(parent, from[parent], to[parent]);
    }
    scratch.restore();
    return count;
}

// Time is booked and a mate solution adopted before any return, so even a silent list refresh does
// both. The printed part then depends on the play mode.
void end_of_move_report() {
    book_time();
    // A solution from the mate search replaces the root value and best move before anything is
    // printed. The same fields are read later by play_chosen_move, so the move announced and the
    // move played agree.
    if (search.mate_in_solution_value != NO_MATE_SOLUTION) {
        search.ply[0].value = search.mate_in_solution_value;
        search.ply[0].best_from = search.mate_in_solution_from;
        search.ply[0].best_to = search.mate_in_solution_to;
    }
    // top_of_loop sets this flag around refresh_root_moves, whose one-ply computation serves only
    // to rebuild the root list; a report would clutter the console before each prompt.
    if (protocol.list_refresh == 1) return;
    // Self-play prints only the closing lines, which keeps the moves of a game together in running
    // text.
    if (session.play_mode == PLAY_SELF) {
        print_closing_lines();
        return;
    }
    if (protocol.in_command_loop != 1) print_statistics();
    print_closing_lines();
    if (experiment(Experiment::STATISTICS)) print_diagnostics();
    // Uses the time read at the start of the report, so the printing done since then is not
    // counted.
    out("\n%d %d %d %d ", search.iteration_depth - 1, engine_view(search.ply[0].value), static_cast<int>(raw_elapsed),
        static_cast<int>(search.node_count));
    announce_move(0);
    print_score(search.ply[0].value);
    if (line_wanted()) {
        out("  line=");
        print_expected_line(1);
    }
    if (game.solution_mark == '!') verdict();
}

}  // namespace korvane
