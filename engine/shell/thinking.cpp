// Thinking output: what the engine prints while it searches.
#include "engine/shell/thinking.h"

#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/announce.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

namespace korvane {

namespace {

// File letter and rank digit of a square or of a raw to-code.
void print_raw_square(FILE* file, int square) {
    // Squares count in rows of ten with a1 at 21: 21 gives 11, so column 1 is 'a' and row 1 is
    // '1'; 98 gives 88, so h8.
    std::fprintf(file, "%1c%1c", 'a' + (square - 10) % 10 - 1, '0' + (square - 10) / 10);
}

// Writes the score as stored at ply 0, without the sign change that the thinking line makes when
// the engine plays Black.
void trace_best_move(FILE* file) {
    print_raw_square(file, search.ply[0].best_from);
    print_raw_square(file, search.ply[0].best_to);
    std::fprintf(file, "   score: %d", search.ply[0].value);
}

// The terms of the evaluation of the root, in the order of the thinking line.
void print_evaluation_terms() {
    const int32_t v = search.evaluate();
    out(" v=%d", v);
    // eval_total is read as running sums, so a term's share is its entry less the one before: 120
    // followed by 135 gives 15. TERM_MATERIAL is taken whole.
    auto part = [](int term) {
        return term == TERM_MATERIAL ? eval_total[TERM_MATERIAL] : eval_total[term] - eval_total[term - 1];
    };
    struct Shown {
        int term;
        const char* format;
    };
    // Row order sets only the printing order; the subtraction follows the term numbers. Each
    // format must take exactly one int.
    static constexpr Shown SHOWN[] = {
        {TERM_ROOKS, " rook=%d"},      {TERM_BALANCE, " 3paw=%d"},   {TERM_QUEEN_ADVANCE, " exch=%d "},
        {TERM_PAWNS, " pawn=%d"},      {TERM_PIN_COVER, " pin/cov=%d "}, {TERM_KING, " king=%d "},
        {TERM_MOBILITY, " mob=%d"},    {TERM_CENTRE, " cen=%d"},     {TERM_OPENING, " opn=%d"},
        {TERM_RANDOM, " rnd=%d"},      {TERM_SHELTER, " saf=%d"},    {TERM_BISHOP_PAIR, " bhp=%d"},
        {TERM_NEAR_KING, " nearK=%d"}, {TERM_MATERIAL, " mat=%d"},
    };
    // Terms that contribute nothing are left out, so the line's fields vary from move to move.
    for (const Shown& s : SHOWN) {
        const int32_t contribution = part(s.term);
        if (contribution != 0) out(s.format, contribution);
    }
}

// The clock is read first because the line and its rate use clock_elapsed, which counts hundredths
// of a second.
void print_thinking_line() {
    search.read_search_clock();
    const double elapsed = search.clock_elapsed;
    // The second number is from the engine's side: with the engine Black, a stored -35 prints as
    // 35.
    out("\n%d %d %d %d ", search.iteration_depth, game.engine_side == BLACK ? -search.ply[0].value : search.ply[0].value,
        static_cast<int>(elapsed), static_cast<int>(search.node_count));
    announce_move(0);
    print_score(search.ply[0].value);
    if (experiment(Experiment::STATISTICS)) print_evaluation_terms();
    out(" n=%.0f", search.node_count);
    out(" time=%.2f", elapsed / 100);
    // 50000 nodes in 250 hundredths give 20000 per second; the test avoids dividing by zero at the
    // start.
    if (elapsed > 0) out(" N/S=%.0f", search.node_count * 100 / elapsed);
}

}  // namespace

// Reached through search_hooks.new_best_root_move, which connect_layers sets. The three outputs
// have separate conditions, and ply 0 must already hold the new move and value.
void report_new_best() {
    if (protocol.in_command_loop == 1 && protocol.list_refresh == 0 && session.play_mode != PLAY_ENDLESS &&
        gameinfo_file != nullptr) {
        search.read_search_clock();
        std::fprintf(gameinfo_file, "\n%8.2f sec.   best move so far: ", search.clock_elapsed / 100);
        trace_best_move(gameinfo_file);
    }
    if (korvane_trc != nullptr && trace_file_depth > 0) {
        search.elapsed_text();
        std::fprintf(korvane_trc, "%sbest move so far: ", text_buffer);
        trace_best_move(korvane_trc);
    }
    // A list refresh silences this line and the game information entry, but not the trace above.
    if (protocol.list_refresh == 0) print_thinking_line();
}

}  // namespace korvane
