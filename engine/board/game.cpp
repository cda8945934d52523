// Game end (draws by rule and the variant ends) and the new-game procedure.
#include <cstdio>

#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

int count_of(PieceListIndex index) { return piece_list[index].count; }

// A side cannot mate with no pawn, queen or rook and either no knight and at
// most one bishop, no knight and bishops all on one colour, or a lone knight.
bool cannot_mate(PieceListIndex queens, PieceListIndex rooks, PieceListIndex bishops,
                 PieceListIndex knights, PieceListIndex pawns) {
    if (count_of(pawns) || count_of(queens) || count_of(rooks)) return false;
    int knight_count = count_of(knights);
    int bishop_count = count_of(bishops);
    if (knight_count == 0 && bishop_count <= 1) return true;
    // The helper returns 0, not 1, when all bishops share a colour, hence the comparison with 0.
    if (knight_count == 0 && bishops_on_one_colour(piece_list[bishops]) == 0) return true;
    return knight_count == 1 && bishop_count == 0;
}

bool white_cannot_mate() {
    return cannot_mate(WHITE_QUEENS, WHITE_ROOKS, WHITE_BISHOPS, WHITE_KNIGHTS, WHITE_PAWNS);
}

bool black_cannot_mate() {
    return cannot_mate(BLACK_QUEENS, BLACK_ROOKS, BLACK_BISHOPS, BLACK_KNIGHTS, BLACK_PAWNS);
}

// Entry n of the history was reached for the third time (same side to move,
// looking back in steps of two from four half-moves before).
bool threefold_repetition() {
    int n = history_last;
    int occurrences = 1;
    // With n = 8 this compares entries 4, 2 and 0; below n = 4 the loop never runs and the count
    // stays 1. Both keys must match, so a clash in one of them alone is not counted.
    for (int i = n - 4; i >= 0; i -= 2) {
        if (history_key_a[i] == history_key_a[n] && history_key_b[i] == history_key_b[n]) ++occurrences;
    }
    return occurrences >= 3;
}

bool rooksquare_won() {
    // The sign of the code gives the owner, so black's own rook on a8 does not count, while any
    // white man there does, the king included.
    return board[SQUARE_A8] >= PAWN || board[SQUARE_H8] >= PAWN || board[SQUARE_A1] <= -PAWN ||
           board[SQUARE_H1] <= -PAWN;
}

bool some_kind_extinct() {
    for (int i = 0; i < PIECE_LIST_COUNT; ++i)
        if (piece_list[i].count == 0) return true;
    return false;
}

const char* start_position_of_variant() {
    if (variant_shatranj) return SHATRANJ_START;
    if (variant_knightmate) return KNIGHTMATE_START;
    if (variant_nightrider) return NIGHTRIDER_START;
    return ORTHODOX_START;
}

void report_last_game() {
    int32_t value = ply_value[0];
    if (engine_side == BLACK) value = -value;
    if (value >= -29999 && value <= 29999)
        out("\n\nReady for a new game now...\n\n");
    else if (halfmoves_played > 0)
        out("\ncomputer mates\n");
}

void write_record_separator() {
    if (!games_file_open) return;
    std::fprintf(games_file, "\n");
    if (self_play_limit == 160)
        std::fprintf(games_file, "\ntime: white:%6.2f black:%6.2f %s", white_time_used, black_time_used,
                     happens);
    std::fprintf(games_file, "\n\n[Event \"x\"]\n");
}

}  // namespace

// Cell 21 (a1) gives file 1 and rank 1, both odd, so -1 for dark; cell 28 (h1) gives 8 and 1, so 1
// for light.
int square_colour(int square) {
    int file = (square - 10) % 10;
    int rank = (square - 10) / 10;
    return (file % 2) == (rank % 2) ? -1 : 1;
}

int bishops_on_one_colour(const PieceList& bishops) {
    if (variant_selected) return 1;
    // Comparing neighbours is enough, since a list with both colours must change colour somewhere.
    // A 0 ends the list, so an empty list or a single bishop yields 0.
    for (int i = 0; i + 1 < PIECE_LIST_ROOM && bishops.squares[i + 1] != 0; ++i) {
        if (square_colour(bishops.squares[i]) != square_colour(bishops.squares[i + 1])) return 1;
    }
    return 0;
}

// Only a position with a bare king can give 1: the other side is then asked whether it could mate.
// Two bare kings are settled by the first test.
int insufficient_material() {
    int p = current_ply;
    bool black_bare = black_material[p] <= piece_value[KING];
    bool white_bare = white_material[p] <= piece_value[KING];
    if (black_bare && piece_list[WHITE_PAWNS].count == 0) return white_cannot_mate() ? 1 : 0;
    if (white_bare) return black_cannot_mate() ? 1 : 0;
    return 0;
}

int rules_draw_test() {
    if (!variant_selected && insufficient_material()) {
        out("\ndraw by insuff. mat.\n");
        out("game is a draw\n");
        return 1;
    }
    // After a null move no repetition is looked for.
    if (ply_state[current_ply].null_move != 1 && threefold_repetition()) {
        out("\ndraw by 3 x repeat\n");
        out("game is a draw\n");
        return 1;
    }
    // The clock counts half-moves, so 100 means fifty moves by each side.
    if (ply_state[0].fifty_move_clock >= 100) {
        out("draw by 50 move rule\n");
        out("game is a draw\n");
        return 1;
    }
    return 0;
}

// The draw rules come first and also apply in variants, except for insufficient material, so a
// draw is announced before a variant win is looked at.
int game_end_test() {
    if (rules_draw_test()) return 1;
    if (!variant_selected) return 0;
    if (variant_number == ROOKSQUARE) return rooksquare_won() ? 1 : 0;
    if (variant_number == EXTINCT) return (extinction_flag == 0 || some_kind_extinct()) ? 1 : 0;
    return 0;
}

void new_game() {
    if (!analyze_mode) report_last_game();
    clear_hash_table();
    // The flag is used up here: a position already set is kept for this one game, and the next
    // call loads the variant's start again. While analyzing, the board is left as it stands.
    if (position_set) {
        position_set = 0;
    } else if (!analyze_mode) {
        reset_castling_rights();
        set_position_text(start_position_of_variant());
        load_position();
    }
    out("\n");
    machine_speed_test();
    random_seed = static_cast<int32_t>(100 * speed_test_time);
    start_material = 8120;
    // This must precede the zeroing below, because the record may print the times used in the game
    // just ended.
    write_record_separator();
    white_time_used = 0;
    black_time_used = 0;
}

}  // namespace korvane
