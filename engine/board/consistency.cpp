/*
 * Rebuilds from the board cells what the position keeps beside them (material, piece lists, kings,
 * sets of men, keys) and gives the first disagreement as a text, or nullptr when all agree.
 * Material and keys are read from the records of the given ply, while the board and lists exist
 * once, so the ply must be the one the board stands at. The board is checked first, because its
 * count of men feeds the list check.
 */
#include "engine/board/consistency.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/men_sets.h"
#include "engine/board/variant.h"

namespace korvane {

namespace {

// Rejects 0 and anything beyond 7 either way, which also keeps the piece_value index in
// check_board within 2..7.
bool valid_cell(int code) { return code == EDGE || code == EMPTY || (code >= PAWN && code <= KING) || (code <= -PAWN && code >= -KING); }

// Cells, edges, material and the number of men other than kings.
const char* check_board(int ply, int& men) {
    int32_t white = 0, black = 0;
    men = 0;
    for (int i = 0; i < 120; ++i) {
        const int code = board[i];
        if (!valid_cell(code)) return "a board cell holds no piece code";
        if (!is_board_square(i)) {
            if (code != EDGE) return "an edge cell is not marked as edge";
            continue;
        }
        if (code >= PAWN) white += piece_value[code];
        if (code <= -PAWN) black += piece_value[-code];
        // Kings count in the material above but not here, since no piece list holds them: the
        // start position gives 30 men, not 32.
        if (code != KING && code != -KING && code != EMPTY) ++men;
    }
    if (white != position.white_material[ply]) return "white material differs from the board";
    if (black != position.black_material[ply]) return "black material differs from the board";
    return nullptr;
}

const char* check_lists(int men) {
    int listed = 0;
    for (int i = 0; i < PIECE_LIST_COUNT; ++i) {
        const PieceList& list = position.piece_list[i];
        // The count must stay below the room, not equal it, because the slot after the last man is
        // read below: with 23 men, that is slot 23, the last one.
        if (list.count < 0 || list.count >= PIECE_LIST_ROOM) return "a piece list count is out of range";
        for (int slot = 0; slot < list.count; ++slot) {
            const int square = list.squares[slot];
            // The square is tested before it indexes the board.
            if (!is_board_square(square) || board[square] != list.code) return "a piece list names a square without its man";
        }
        if (list.squares[list.count] != 0) return "a piece list is not ended by 0";
        listed += list.count;
    }
    return listed == men ? nullptr : "the piece lists do not hold every man on the board";
}

// A king square names its king, unless that king has been taken (only ever
// done on purpose, by tests walking through illegal positions): then no king
// of that colour may stand anywhere.
bool king_square_agrees(int square, int king) {
    // Square 0, the program-start value, passes without a look at the board.
    if (square == 0 || board[square] == king) return true;
    for (int at = 21; at <= 98; ++at)
        if (board[at] == king) return false;
    return true;
}

const char* check_kings() {
    if (!king_square_agrees(position.white_king_square, KING)) return "the white king square holds no white king";
    if (!king_square_agrees(position.black_king_square, -KING)) return "the black king square holds no black king";
    return nullptr;
}

// The sets of men kept by make and unmake against the board's own cells.
const char* check_men_sets() {
    const BoardSets expected = board_sets();
    const BoardSets& kept = men_sets;
    bool same = kept.occupied == expected.occupied && kept.white == expected.white && kept.black == expected.black;
    // Kings are compared here too, though the piece lists leave them out.
    for (int code = PAWN; code <= KING; ++code)
        same = same && kept.white_kind[code] == expected.white_kind[code] &&
               kept.black_kind[code] == expected.black_kind[code];
    return same ? nullptr : "the sets of men differ from the board";
}

const char* check_keys(int ply, int side) {
    const int8_t saved_side = position.side_to_move;
    const int8_t saved_ply = position.current_ply;
    // compute_keys takes the side and ply from the position itself, so both are lent to it and put
    // back before the comparison, leaving the position unchanged on either return.
    position.side_to_move = static_cast<int8_t>(side);
    position.current_ply = static_cast<int8_t>(ply);
    uint32_t a = 0, b = 0;
    compute_keys(a, b);
    position.side_to_move = saved_side;
    position.current_ply = saved_ply;
    if (a != position.ply_state[ply].key_a || b != position.ply_state[ply].key_b) return "the keys differ from the board";
    return nullptr;
}

}  // namespace

const char* position_inconsistency(int ply, int side) {
    // Tested before anything else, as the ply indexes the material and state records.
    if (ply < 0 || ply >= PLY_ROOM) return "the ply is outside the stack";
    int men = 0;
    if (const char* fault = check_board(ply, men)) return fault;
    if (const char* fault = check_lists(men)) return fault;
    if (const char* fault = check_kings()) return fault;
    if (const char* fault = check_men_sets()) return fault;
    return check_keys(ply, side);
}

void check_position(int ply, int side, const char* where) {
    const char* fault = position_inconsistency(ply, side);
    if (fault == nullptr) return;
    // A checked build stops here: the tables no longer describe one position.
    std::fprintf(stderr, "position check failed after %s at ply %d: %s\n", where, ply, fault);
    std::abort();
}

}  // namespace korvane
