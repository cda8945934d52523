// Make and unmake move over the ply stack.
#include "engine/board/makemove.h"

#include <cstddef>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/keys.h"
#include "engine/board/men_sets.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"

namespace korvane {

namespace {

// Piece list of a man (2..6 white, -2..-6 black); nullptr for kings and for
// anything that is no piece.
inline PieceList* list_of(int code) {
    if (code >= PAWN && code <= QUEEN) return &position.piece_list[QUEEN - code];
    if (code <= -PAWN && code >= -QUEEN) return &position.piece_list[5 + QUEEN + code];
    if (code == KING || code == -KING) return nullptr;
    out_bell();
    return nullptr;
}

inline int value_of(int code) { return piece_value[code < 0 ? -code : code]; }

inline bool is_man(int code) { return code >= PAWN || code <= -PAWN; }

// Entry of a man on a square in the key tables.
inline int key_entry(int square, int code) {
    if (code >= PAWN && code <= KING) return square * 12 + code + 4;
    if (code <= -PAWN && code >= -KING) return square * 12 + code + 7;
    return square * 12 + key_piece_index(code);
}

uint32_t key_a = 0;
uint32_t key_b = 0;

inline void toggle_key(int square, int code) {
    int entry = key_entry(square, code);
    key_a ^= key_table_a[entry];
    key_b ^= key_table_b[entry];
}

// Slot of a square in its piece list, as last placed by make or unmake.
// It spares the search of the list, but it is only a hint: it is checked
// against the list before use, and the list is searched when it does not
// hold (after a position load, or when a capture deeper in the tree has
// reordered the list).  A list never holds a square twice, so the hint and
// the search find the same slot.
int8_t slot_hint[120];

inline void note_slot(int square, int slot) {
    if (static_cast<unsigned>(square) < 120) slot_hint[square] = static_cast<int8_t>(slot);
}

// Slot of `square` among the first `count` entries of the list, -1 if none.
inline int find_slot(const PieceList* list, int square) {
    const int count = list->count;
    if (static_cast<unsigned>(square) < 120) {
        const int hint = slot_hint[square];
        if (hint < count && list->squares[hint] == square) return hint;
    }
    for (int i = 0; i < count; ++i) {
        if (list->squares[i] == square) return i;
    }
    return -1;
}

// Fast list operations with the semantics of the position model's: removing
// moves the last square into the hole and clears the freed slot, adding
// appends.
inline void remove_square(PieceList* list, int square) {
    if (list == nullptr) return;
    const int slot = find_slot(list, square);
    if (slot < 0) return;
    const int last = list->count - 1;
    list->squares[slot] = list->squares[last];
    note_slot(list->squares[slot], slot);
    list->squares[last] = 0;
    list->count = static_cast<int8_t>(last);
}

inline void add_square(PieceList* list, int square) {
    if (list == nullptr || list->count >= PIECE_LIST_ROOM - 1) return;
    note_slot(square, list->count);
    list->squares[list->count++] = static_cast<int8_t>(square);
}

inline void replace_square(PieceList* list, int from, int to) {
    if (list == nullptr) return;
    const int slot = find_slot(list, from);
    if (slot < 0) return;
    list->squares[slot] = static_cast<int8_t>(to);
    note_slot(to, slot);
}

// Moves the man or king standing on `from` (code `code`) to `to` in its list
// or king square.
inline void relocate(int code, int from, int to) {
    if (code == KING)
        position.white_king_square = static_cast<int8_t>(to);
    else if (code == -KING)
        position.black_king_square = static_cast<int8_t>(to);
    else
        replace_square(list_of(code), from, to);
}

// Rook of a castling: moved on the board and in its list; a rook leaving a
// corner also moves in the keys.  Nothing happens when the rook is missing.
void move_castling_rook(int from, int to, int side, bool with_keys) {
    int8_t rook = static_cast<int8_t>(side * ROOK);
    if (board[from] != rook || board[to] != EMPTY) return;
    board[to] = rook;
    board[from] = EMPTY;
    toggle_man(men_sets, from, rook);
    toggle_man(men_sets, to, rook);
    replace_square(list_of(rook), from, to);
    if (with_keys && (from == SQUARE_A1 || from == SQUARE_H1 || from == SQUARE_A8 || from == SQUARE_H8)) {
        toggle_key(from, rook);
        toggle_key(to, rook);
    }
}

// Rook squares (from, to) of a castling king move, or false when the king
// move is no castling.
bool castling_rook_squares(int king_from, int king_to, int& rook_from, int& rook_to) {
    int base = king_from > 90 ? 70 : 0;
    int from = king_from - base, to = king_to - base;
    if (from == SQUARE_E1 && to == SQUARE_G1) {
        rook_from = SQUARE_H1 + base;
        rook_to = SQUARE_F1 + base;
        return true;
    }
    if (from == SQUARE_E1 && to == SQUARE_C1) {
        rook_from = SQUARE_A1 + base;
        rook_to = SQUARE_D1 + base;
        return true;
    }
    if (variant_number == WILDCASTLE && from == SQUARE_D1 && to == SQUARE_G1) {
        rook_from = SQUARE_H1 + base;
        rook_to = SQUARE_F1 + base;
        return true;
    }
    return false;
}

// The four rights fields in their record order, as one mask per square of
// the rights a move from (or to) that square leaves standing: 0xff keeps a
// right, 0 clears it.  A king or rook leaving its square gives up its
// rights; a rook taken on its corner takes its right with it.  One lookup
// per square replaces a dozen compares on every move.
struct CastlingMasks {
    uint8_t from[120][4];
    uint8_t to[120][4];
    constexpr CastlingMasks() : from(), to() {
        for (int square = 0; square < 120; ++square)
            for (int right = 0; right < 4; ++right) from[square][right] = to[square][right] = 0xff;
        // Rights order: white short, black short, white long, black long.
        from[SQUARE_H1][0] = from[SQUARE_E1][0] = to[SQUARE_H1][0] = 0;
        from[SQUARE_H8][1] = from[SQUARE_E8][1] = to[SQUARE_H8][1] = 0;
        from[SQUARE_A1][2] = from[SQUARE_E1][2] = to[SQUARE_A1][2] = 0;
        from[SQUARE_A8][3] = from[SQUARE_E8][3] = to[SQUARE_A8][3] = 0;
    }
};
constexpr CastlingMasks CASTLING_MASKS = CastlingMasks();
static_assert(offsetof(PlyState, castle_white_short) == 0 && offsetof(PlyState, castle_black_short) == 1 &&
              offsetof(PlyState, castle_white_long) == 2 && offsetof(PlyState, castle_black_long) == 3);

inline uint32_t rights_kept(const uint8_t (&masks)[120][4], int square) {
    uint32_t mask = ~0u;
    if (static_cast<unsigned>(square) < 120) std::memcpy(&mask, masks[square], 4);
    return mask;
}

void update_castling_rights(PlyState& state, int from, int to) {
    uint32_t rights;
    std::memcpy(&rights, &state.castle_white_short, 4);
    rights &= rights_kept(CASTLING_MASKS.from, from) & rights_kept(CASTLING_MASKS.to, to);
    std::memcpy(&state.castle_white_short, &rights, 4);
    if (variant_number != WILDCASTLE) return;
    if (from == SQUARE_D1 && to == SQUARE_G1) state.castle_white_short = 0;
    if (from == SQUARE_D1 && to == SQUARE_C1) state.castle_white_long = 0;
    if (from == SQUARE_D8 && to == SQUARE_G8) state.castle_black_short = 0;
    if (from == SQUARE_D8 && to == SQUARE_C8) state.castle_black_long = 0;
}

inline int32_t& material_of(int side, int ply) {
    return side == WHITE ? position.white_material[ply] : position.black_material[ply];
}

}  // namespace

void make_move(int from, int to) {
    const int ply = position.current_ply;
    const int side = position.side_to_move;
    PlyState& state = position.ply_state[ply];
    const PlyState& parent = position.ply_state[ply - 1];
    // The keys are read from the parent rather than from the copy just
    // written: a narrow load from the middle of the copy's wide store waits
    // for that store.
    key_a = parent.key_a ^ key_table_a[0];
    key_b = parent.key_b ^ key_table_b[0];
    state = parent;
    position.white_material[ply] = position.white_material[ply - 1];
    position.black_material[ply] = position.black_material[ply - 1];
    state.ep_square = 0;

    if (from != to) {
        const int mover = board[from];
        int placed = mover;
        position.moved_piece[ply - 1] = static_cast<int8_t>(mover);
        toggle_key(from, mover);
        bool promotion = false;
        if (mover == side * PAWN) {
            state.fifty_move_clock = 0;
            int distance = to > from ? to - from : from - to;
            if (is_promotion_code(to)) {
                int piece = variant_number == SHATRANJ ? QUEEN : promotion_piece(to);
                to = from + side * promotion_step(to);
                placed = side * piece;
                promotion = true;
                material_of(side, ply) += piece_value[piece] - piece_value[PAWN];
            } else if (distance == 20) {
                state.ep_square = static_cast<int8_t>((from + to) / 2);
            } else if (distance != 10 && board[to] == EMPTY) {
                // En passant: the pawn taken stands beside the mover, behind
                // the destination.
                int taken = to - 10 * side;
                remove_square(list_of(board[taken]), taken);
                toggle_key(taken, board[taken]);
                toggle_man(men_sets, taken, board[taken]);
                board[taken] = EMPTY;
                material_of(-side, ply) -= piece_value[PAWN];
            }
        } else if (board[to] != EMPTY) {
            state.fifty_move_clock = 0;
        } else if (state.fifty_move_clock < INT8_MAX) {
            ++state.fifty_move_clock;
        }
        update_castling_rights(state, from, to);

        const int captured = board[to];
        position.captured_piece[ply - 1] = static_cast<int8_t>(captured);
        if (captured != EMPTY) {
            if (captured != KING && captured != -KING) remove_square(list_of(captured), to);
            toggle_key(to, captured);
            toggle_man(men_sets, to, captured);
            material_of(-side, ply) -= value_of(captured);
        }

        board[to] = static_cast<int8_t>(placed);
        board[from] = EMPTY;
        toggle_man(men_sets, from, mover);
        toggle_man(men_sets, to, placed);
        if (promotion) {
            remove_square(list_of(mover), from);
            add_square(list_of(placed), to);
        } else {
            relocate(mover, from, to);
        }
        toggle_key(to, placed);

        int rook_from, rook_to;
        if (mover == side * KING && castling_rook_squares(from, to, rook_from, rook_to))
            move_castling_rook(rook_from, rook_to, side, true);
    }

    if ((position.ply_state[ply - 1].ep_square != 0) != (state.ep_square != 0)) {
        key_a ^= key_table_a[1];
        key_b ^= key_table_b[1];
    }
    state.key_a = key_a;
    state.key_b = key_b;
    position.current_key_a = key_a;
    position.current_key_b = key_b;
}

void unmake_move(int ply, int from, int to) {
    if (from == to) return;
    const int side = position.side_to_move;
    const int mover = position.moved_piece[ply];
    board[from] = static_cast<int8_t>(mover);
    if (is_promotion_code(to)) {
        to = from + side * promotion_step(to);
        remove_square(list_of(board[to]), to);
        add_square(list_of(mover), from);
    } else {
        relocate(mover, to, from);
    }
    const int captured = position.captured_piece[ply];
    toggle_man(men_sets, to, board[to]);  // the mover, or the man it became
    toggle_man(men_sets, from, mover);
    if (captured != EMPTY) toggle_man(men_sets, to, captured);
    board[to] = static_cast<int8_t>(captured);
    if (is_man(captured) && captured != KING && captured != -KING) add_square(list_of(captured), to);

    int rook_from, rook_to;
    if (mover == side * KING && castling_rook_squares(from, to, rook_from, rook_to))
        move_castling_rook(rook_to, rook_from, side, false);

    int distance = to > from ? to - from : from - to;
    if (mover == side * PAWN && distance != 10 && distance != 20 && board[to] == EMPTY) {
        int taken = to - 10 * side;
        board[taken] = static_cast<int8_t>(-side * PAWN);
        toggle_man(men_sets, taken, -side * PAWN);
        add_square(list_of(-side * PAWN), taken);
    }
}

void push_move(int from, int to) {
    ++position.current_ply;
    ++position.parent_ply;
    make_move(from, to);
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
}

void pop_move(int from, int to) {
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
    --position.current_ply;
    --position.parent_ply;
    unmake_move(position.current_ply, from, to);
}

}  // namespace korvane
