// The engine's move as it is announced, and the moves of a printed line.
#include <cstdio>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"

namespace korvane {

namespace {

// Destination and promotion letter of the root's best move; false for the
// codes that name no destination.
bool announced_destination(int from, int to, int& destination, char& letter) {
    // Both results are set before the tests, since announce_move prints the letter even when this
    // returns false.
    letter = ' ';
    destination = to;
    if (!is_promotion_code(to)) return is_board_square(to);
    // Promotion codes stand in runs of five counted from PROMOTE_LEFT, and only places 0 to 3 of a
    // run name a piece.
    const int place = (to - PROMOTE_LEFT) % 5;
    if (place > 3 || to > PROMOTE_RIGHT + 3) return false;  // 115 and 120 are never made
    // A promotion code holds no square, so the destination is worked out from the origin and the
    // side to move, which must still be the side making the move.
    destination = from + position.side_to_move * promotion_step(to);
    letter = piece_letters[promotion_piece(to)];
    return true;
}

void print_prefix() {
    const char* prefix = "";
    if (game.engine_side == position.side_to_move) prefix = session.analyze_mode ? "" : "\nmove ";
    if (game.engine_side == position.side_to_move && session.analyze_mode) out("\n");
    if (protocol.ics_mode) {
        out_line_start();
        // Half-moves 0 and 1 both give move number 1; half-move 2 gives number 2.
        out("tellics whisper kibitz %d%s", game.halfmoves_played / 2 + 1, prefix);
    } else {
        out("%s", prefix);
    }
}

void record_move(int from, int destination, char letter) {
    if (!games_file_open || games_file == nullptr) return;
    // Both squares pass through the shared text_buffer, so the first must reach the file before
    // the second is converted.
    square_to_text(from);
    std::fprintf(games_file, "%s", text_buffer);
    square_to_text(destination);
    std::fprintf(games_file, "%s", text_buffer);
    std::fprintf(games_file, "%c ", letter);
    // The move being recorded is not counted yet, hence the + 1: with 9 half-moves played this is
    // the tenth, and it ends the row.
    if ((game.halfmoves_played + 1) % 10 == 0 && protocol.self_play_limit != 16) std::fprintf(games_file, "\n");
}

}  // namespace

void announce_move(int kind) {
    const int from = search.ply[0].best_from;
    const int to = search.ply[0].best_to;
    int destination;
    char letter;
    if (!is_board_square(from)) return;  // no move was found
    const bool has_destination = announced_destination(from, to, destination, letter);
    if (kind == 1 && session.play_mode != PLAY_SELF) {
        // After a resignation the move is neither printed nor recorded here.
        if (consider_resigning() == 1) return;
        print_prefix();
    }
    // When the origin is already empty, the piece letter comes from the destination square and the
    // '-' or 'x' is left out.
    const int at_from = board[from];
    if (session.xboard_mode == 0)
        print_piece_letter(at_from != EMPTY ? at_from : (has_destination ? board[destination] : 0));
    print_square(from);
    if (session.xboard_mode == 0 && at_from != EMPTY && has_destination)
        out("%c", board[destination] == EMPTY ? '-' : 'x');
    if (has_destination) print_square(destination);
    out("%c", letter);
    if (kind == 1 && has_destination) record_move(from, destination, letter);
}

int find_move(int from, int to) {
    for (int i = 0; i < MOVE_ROW_ROOM && move_from[0][i] != LIST_END; ++i)
        if (move_from[0][i] == from && move_to[0][i] == to) return i;
    out("\nLooooooooooop! find-move-index\n\n");
    happens[HAPPENS_HASH] = '!';
    return -1;
}

void play_line_move(int from, int to, int print_flag) {
    if (print_flag == 1) {
        // Printing comes before enter_node because the letter is read from the piece still
        // standing on its origin.
        if (position.current_ply == 0 || position.current_ply == 1) print_piece_letter(board[from]);
        if (protocol.post_mode) {
            print_square(from);
            print_square(destination_of(from, to, position.side_to_move));
            out(" ");
        }
    }
    // Ply 0 is left out, so the root list that find_move searches stays intact; at deeper plies
    // the move takes slot 0 and move_index points to it.
    if (position.current_ply > 0 && position.current_ply < MOVE_LIST_PLIES) {
        move_from[position.current_ply][0] = static_cast<int8_t>(from);
        move_to[position.current_ply][0] = static_cast<int8_t>(to);
        search.ply[position.current_ply].move_index = 0;
        search.ply[position.current_ply].null_move_request = NO_NULL_MOVE;
    }
    search.enter_node(from, to, 1);
}

}  // namespace korvane
