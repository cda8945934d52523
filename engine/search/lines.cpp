// The search's own lines on the console: the score text, the current line of
// the screen trace and the ruler under an analysis line.
#include "engine/search/lines.h"

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/movegen.h"
#include "engine/search/diagnostics.h"
#include "engine/search/search.h"

namespace korvane {

// Prints the moves from the root to the current ply on one line, then the value there. Each ply
// remembers the squares it last showed, so in style 1 a repeated move can be left blank.
int32_t line_style = 0;
int8_t analysis_line = 0;
int8_t line_counter = 1;

void print_score(int32_t value) {
    if (value <= -MATE_RANGE - 1) value = -value;
    // The distance to MATE_VALUE counts plies, and halving turns it into moves: 3 plies short
    // gives 3 / 2 + 1 = 2.
    if (value >= MATE_RANGE)
        out(" mate in %d", (MATE_VALUE - value) / 2 + 1);
    else
        out(" score: %d", value);
}

void print_ruler() { out("\n12345678901234567890123456789012345678901234567890"); }

// One move of a current line: letter, squares and its mark.
void Search::print_line_move(int k) {
    const int i = ply[k].move_index < MOVE_ROW_ROOM ? ply[k].move_index : 0;
    int from = move_from[k][i], to = move_to[k][i];
    if (ply[k].null_move_request < NO_NULL_MOVE) from = to = NULL_MOVE_SQUARE;
    // A move already shown at this ply becomes blanks, except on a full line (counter 1) or at
    // parent_ply, the newest move.
    if (line_counter != 1 && k != position.parent_ply && ply[k].shown_from == from && ply[k].shown_to == to) {
        out("        ");
        return;
    }
    // Sides alternate, so the parity of the distance decides: at current ply 3, the move at ply 1
    // belongs to side_to_move, the one at ply 2 to the opponent.
    const int side = (position.current_ply - k) % 2 == 0 ? position.side_to_move : -position.side_to_move;
    const int destination = destination_of(from, to, side);
    print_piece_letter(position.moved_piece[k]);
    print_square(from);
    if (session.xboard_mode == 0) out("%c", position.captured_piece[k] == EMPTY ? '-' : 'x');
    print_square(destination);
    const bool check = ply[k + 1].in_check != 0;
    // The check flag is read one ply further on, where the move has been made; a promotion letter
    // replaces whichever mark was chosen here.
    char mark = ply[k].cut_value != NO_CUT_VALUE ? (check ? '$' : 's') : (check ? '+' : ' ');
    if (is_promotion_code(to)) mark = piece_letters[promotion_piece(to)];
    out("%c ", mark);
    ply[k].shown_from = static_cast<int8_t>(from);
    ply[k].shown_to = static_cast<int8_t>(to);
}

void Search::print_search_line() {
    const int p = position.current_ply;
    out("\n");
    if (line_style == 0 && screen_info == 1) out("\n");
    if (line_style == 1) out("%6.0f ", node_count);
    for (int k = 0; k < p; ++k) print_line_move(k);
    // Advanced only after the moves are printed, so the line at counter 1 comes out in full; 9
    // wraps back to 1.
    if (line_style == 1 && ++line_counter >= 10) line_counter = 1;
    print_score(ply[p].value);
    if (analysis_line == 1 && !experiment(Experiment::NO_RULER)) {
        print_ruler();
        out("\n%s", reference_text);
    }
}

void reset_line_state() {
    line_style = 0;
    analysis_line = 0;
    line_counter = 1;
}

}  // namespace korvane
