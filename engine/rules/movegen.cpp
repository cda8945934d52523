// Move generator.  One pass walks the men of one side through the direction
// tables, in a fixed order (pawns, rooks, bishops, knights, king, queens,
// then castling) that is also the order of the list, and fills that side's
// attack map on the way.  The colour and the mode are template arguments so
// that the inner loops carry no tests for them; while the working tables are
// the orthodox ones, the directions are too.
#include "engine/rules/movegen.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/pieces.h"

namespace korvane {

int8_t move_from[MOVE_LIST_PLIES][MOVE_ROW_ROOM];
int8_t move_to[MOVE_LIST_PLIES][MOVE_ROW_ROOM];
int16_t generated_count = 0;
int32_t rejected_count = 0;
int8_t generation_mode = SCAN_MODE;
int8_t underpromotion_rule = UNDERPROMOTION_BY_CONDITION;

SelectiveFilter selective_filter;
bool (*underpromotions_wanted)() = nullptr;

bool underpromotion_condition() {
    if (underpromotion_rule == UNDERPROMOTION_ALWAYS) return true;
    if (underpromotion_rule == UNDERPROMOTION_NEVER) return false;
    return underpromotions_wanted != nullptr && underpromotions_wanted();
}

namespace {

// What one walk over a side's men does.  A scan marks the side's map and
// records the checks it gives; a generation lists the moves and marks the
// map, noting whether the enemy king could be taken; a listing lists the
// moves and leaves the map as it stands, for a caller who knows that map to
// be the one a generation would write.  A listing never finds the enemy king
// capturable: that news comes from the marks it does not make.
struct WalkMode {
    bool lists;
    bool marks;
};
constexpr WalkMode SCAN{false, true};
constexpr WalkMode GENERATION{true, true};
constexpr WalkMode LISTING{true, false};

// State of one pass, fixed at its start except for the count of entries.
// It lives on the stack of generate_moves rather than in globals, and the
// values the walk reads for every square are copied again into locals (the
// Man record below): the board, the maps and the move rows are byte arrays,
// and a store into one of them could alias anything in memory, so the
// compiler reads back whatever is kept in memory after every mark.  (A copy
// of the whole record per man was tried and costs more than it saves.)
struct Pass {
    int8_t* from_row;
    int8_t* to_row;
    int count;
    int room;                  // entries the row may take (the marker excluded)
    int enemy_king;            // 0 when the enemy has no king
    int ep_square;
    int check_indicator;       // the check state read by a generation
    int second_check_direction;
    bool checker_is_pawn;      // the man on checking_square is an enemy pawn
    bool plain;                // no check, no filter, no grid: list directly
    bool underpromotions;
    bool freeze;               // knightwazir: men guarded by own pawns stand still
};

// A row whose ply has no list (outside 0..51) takes nothing.  A scan lists
// nothing and reads only the enemy king and the freeze rule, so the rest is
// left zero for it (a scan is the most frequent pass of a perft).
Pass begin_pass() {
    Pass pass{};
    pass.enemy_king = position.side_to_move == WHITE ? position.black_king_square : position.white_king_square;
    pass.freeze = variant_number == KNIGHTWAZIR;
    if (generation_mode != GENERATION_MODE) return pass;
    int ply = position.current_ply;
    bool has_row = ply >= 0 && ply < MOVE_LIST_PLIES;
    pass.from_row = move_from[has_row ? ply : 0];
    pass.to_row = move_to[has_row ? ply : 0];
    pass.room = has_row ? MOVE_ROW_ROOM - 1 : 0;
    pass.count = 0;
    pass.ep_square = ply >= 0 && ply < PLY_ROOM ? position.ply_state[ply].ep_square : 0;
    pass.check_indicator = check.indicator;
    pass.second_check_direction = check.second_direction;
    pass.checker_is_pawn = board[check.checking_square] == -position.side_to_move * PAWN;
    pass.plain = check.indicator == 0 && selective_filter.on == 0 && variant_number != GRIDCHESS;
    pass.underpromotions = underpromotion_condition();
    return pass;
}

inline void append(Pass& pass, int from, int to) {
    if (pass.count >= pass.room) return;
    pass.from_row[pass.count] = static_cast<int8_t>(from);
    pass.to_row[pass.count] = static_cast<int8_t>(to);
    ++pass.count;
}

inline bool other_grid_cell(int from, int to) {
    return variant_number != GRIDCHESS || grid_cell(from) != grid_cell(to);
}

// The selective filter's rules for a move of the man `mover` (the code on
// `from`, a man of side S), before the move is made.  Knowing the side lets
// the rules compare without multiplying by it, and a pawn's direct check is
// the look at its two capture squares that the gives-check test makes for a
// pawn, taken here without the call.
template <int S>
bool filter_accepts(int mover, int from, int to) {
    const bool pawn = mover == S * PAWN;
    const SelectiveFilter& filter = selective_filter;
    if (!(position.current_ply == 0 && filter.iteration_depth == 0)) {
        if (pawn && (S > 0 ? to >= 81 : to <= 38)) return true;
        if (pawn && (S > 0 ? to >= 61 && to <= 80 : to >= 41 && to <= 58)) {
            static constexpr int FRONT[6] = {9, 10, 11, 19, 20, 21};
            bool stopped = false;
            for (int offset : FRONT)
                if (board[to + offset * S] == -S * PAWN) stopped = true;
            if (!stopped) return true;
        }
        if (pawn && experiment(Experiment::PAWN_THREAT_CHECKS)) {
            int left = board[to + 9 * S], right = board[to + 11 * S];
            if ((left * S <= -KNIGHT) || (right * S <= -KNIGHT)) return true;
        }
        int captured = board[to];
        if (filter.iteration_depth > 0 && captured * S <= -PAWN) {
            int gain = piece_value[captured < 0 ? -captured : captured];
            if (attacked_by(-S, to)) gain -= piece_value[mover < 0 ? -mover : mover];
            int d = position.current_ply - filter.horizon;
            if ((gain > -75 && d <= 2) || (gain > 75 && d <= 4) || gain > 175) return true;
        }
    }
    if (pawn) {
        const int king = S > 0 ? position.black_king_square : position.white_king_square;
        return king != 0 && (to + 9 * S == king || to + 11 * S == king);
    }
    return gives_check(from, to) != 0;
}

// The selective filter as the last gate of a move of side S; refused moves
// are counted.  The mover is the man on `from`; should the square not hold
// a man of S, the general form of the filter decides as it always has.
template <int S>
inline bool passes_filter(int from, int to) {
    if (selective_filter.on == 0) return true;
    const int mover = board[from];
    const bool accepted = (S > 0 ? mover > 0 : mover < 0) ? filter_accepts<S>(mover, from, to)
                                                          : selective_filter_accepts(from, to);
    if (accepted) return true;
    ++rejected_count;
    return false;
}

template <int S>
struct Side {
    static int8_t* own_map() { return S > 0 ? white_attacks : black_attacks; }
    static const int8_t* own_template() { return S > 0 ? white_attack_template : black_attack_template; }
    static bool own(int code) { return S > 0 ? code >= PAWN : code <= -PAWN; }
    static bool enemy(int code) { return S > 0 ? code <= -PAWN : code >= PAWN; }
    static bool attacked_by_enemy(int square) { return attacked_by(-S, square); }
    static int king_square() { return S > 0 ? position.white_king_square : position.black_king_square; }
    static bool on_seventh_rank(int square) { return S > 0 ? square >= 81 : square <= 38; }
    static bool on_second_rank(int square) { return S > 0 ? square <= 38 : square >= 81; }
    static const PieceList& list(int white_index) { return position.piece_list[white_index + (S > 0 ? 0 : 5)]; }
};

// Mark attack: the cheapest man of the side attacking the square is kept
// (a branch-free minimum for white, maximum for black); when this man is the
// one stored on the enemy king's square, a scan records a check and a
// generation notes that the king can be taken.
//
// The man being walked is a small record built in locals by the piece mover
// (it never leaves registers), so the map stores here do not make the
// compiler read the enemy king's square from memory again.  A square is
// reached as an offset from the man's own square, read through pointers to
// the man's square on the board and in the map: each step of the unrolled
// directions is then a constant displacement from those two pointers,
// without a square number to compute and widen for every look.  The enemy
// king's square is kept as an offset too (king_offset), and offset ==
// king_offset says exactly what square == enemy king said before; with no
// enemy king (square 0) it is an offset to square 0, which lies in the edge
// rows and is never marked.
struct Man {
    int from;
    int code;
    bool king;  // the side's royal piece: its steps obey the king-step rule
    std::ptrdiff_t king_offset;  // enemy king's square less `from`
    const int8_t* at;            // the man's square on the board
    int8_t* mark;                // the man's square in the side's map
};

template <int S>
[[gnu::always_inline]] inline Man make_man(int from, int enemy_king, bool king) {
    return Man{from, board[from], king, enemy_king - from, board + from, Side<S>::own_map() + from};
}

template <int S, WalkMode M>
[[gnu::always_inline]] inline void mark_attack(const Man& man, std::ptrdiff_t offset, int direction) {
    if (!M.marks) return;
    int old = man.mark[offset];
    bool stored = S > 0 ? man.code < old : man.code > old;
    man.mark[offset] = static_cast<int8_t>(stored ? man.code : old);
    if (offset == man.king_offset && stored) {
        if (M.lists)
            check.king_capture_flag = 1;
        else
            record_check(direction, man.from, man.from + static_cast<int>(offset));
    }
}

// The x-ray rule: the enemy map was made with the king on `from`, so along a
// checking line the square behind the king looks free; a step along the line
// of a check is allowed only when that checker is a pawn.
template <int S>
inline bool king_step_allowed(const Pass& pass, int from, int to, int direction) {
    if (Side<S>::attacked_by_enemy(to)) return false;
    if (direction == pass.check_indicator && !pass.checker_is_pawn) return false;
    if (direction == pass.second_check_direction && board[from - direction] != -S * PAWN)
        return false;
    return true;
}

template <int S>
[[gnu::always_inline]] inline void consider_move(Pass& pass, int from, int to, int direction, bool king) {
    if (king) {
        if (!king_step_allowed<S>(pass, from, to, direction)) return;
    } else {
        if (pass.plain) {
            append(pass, from, to);
            return;
        }
        if (pass.check_indicator != 0 && check.line[to] == 0) return;
    }
    if (!passes_filter<S>(from, to)) return;
    if (!other_grid_cell(from, to)) return;
    append(pass, from, to);
}

// One direction of a man: a rider goes on over empty squares; a man of
// either side ends the direction (an own man after being marked as defended,
// an enemy man after being listed as a capture).
template <int S, WalkMode M, bool Rides>
[[gnu::always_inline]] inline void walk_line(Pass& pass, const Man& man, int direction) {
    std::ptrdiff_t offset = direction;
    int target = man.at[offset];
    if (Rides) {
        while (target == EMPTY) {
            mark_attack<S, M>(man, offset, direction);
            if (M.lists) consider_move<S>(pass, man.from, man.from + static_cast<int>(offset), direction, man.king);
            offset += direction;
            target = man.at[offset];
        }
    }
    if (target == EDGE) return;
    mark_attack<S, M>(man, offset, direction);
    if (M.lists && !Side<S>::own(target))
        consider_move<S>(pass, man.from, man.from + static_cast<int>(offset), direction, man.king);
}

// Piece mover over a working direction table (any variant).
template <int S, WalkMode M, bool Rides>
void walk_man(Pass& pass, int from, const int8_t* table, bool king) {
    if (pass.freeze && pawn_guard_freeze(from)) return;
    const Man man = make_man<S>(from, pass.enemy_king, king);
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i)
        walk_line<S, M, Rides>(pass, man, table[i]);
}

template <int S, WalkMode M>
inline void walk_man(Pass& pass, int from, const int8_t* table, bool king) {
    if (table[0] == RIDER)
        walk_man<S, M, true>(pass, from, table, king);
    else
        walk_man<S, M, false>(pass, from, table, king);
}

// Piece mover over a compile-time set (the orthodox tables): the directions
// are unrolled, each with its offset as a constant.  It is always inlined
// into the walk of the side, which saves a call per man (measured: a few
// per cent of a perft).  This walker never runs under the knightwazir freeze
// rule (walk_side leaves such passes to the table walker), so it has no
// freeze test to make.
template <int S, WalkMode M, const DirectionSet& Set, std::size_t... I>
[[gnu::always_inline]] inline void walk_lines(Pass& pass, const Man& man, std::index_sequence<I...>) {
    (walk_line<S, M, Set.rides>(pass, man, Set.steps[I]), ...);
}

template <int S, WalkMode M, const DirectionSet& Set>
[[gnu::always_inline]] inline void walk_man(Pass& pass, int from, bool king) {
    const Man man = make_man<S>(from, pass.enemy_king, king);
    walk_lines<S, M, Set>(pass, man, std::make_index_sequence<Set.count>());
}

// The directions of each piece slot: the working tables, or, while they
// hold the orthodox defaults, the compile-time sets.
template <bool Fixed>
struct Directions;

template <>
struct Directions<false> {
    template <int S, WalkMode M>
    static void king(Pass& pass, int from) { walk_man<S, M>(pass, from, king_directions, true); }
    template <int S, WalkMode M>
    static void queen(Pass& pass, int from) { walk_man<S, M>(pass, from, queen_directions, false); }
    template <int S, WalkMode M>
    static void rook(Pass& pass, int from) { walk_man<S, M>(pass, from, rook_directions, false); }
    template <int S, WalkMode M>
    static void bishop(Pass& pass, int from) { walk_man<S, M>(pass, from, bishop_directions, false); }
    template <int S, WalkMode M>
    static void knight(Pass& pass, int from) { walk_man<S, M>(pass, from, knight_directions, false); }
};

template <>
struct Directions<true> {
    template <int S, WalkMode M>
    static void king(Pass& pass, int from) { walk_man<S, M, ORTHODOX_KING_SET>(pass, from, true); }
    template <int S, WalkMode M>
    static void queen(Pass& pass, int from) { walk_man<S, M, ORTHODOX_QUEEN_SET>(pass, from, false); }
    template <int S, WalkMode M>
    static void rook(Pass& pass, int from) { walk_man<S, M, ORTHODOX_ROOK_SET>(pass, from, false); }
    template <int S, WalkMode M>
    static void bishop(Pass& pass, int from) { walk_man<S, M, ORTHODOX_BISHOP_SET>(pass, from, false); }
    template <int S, WalkMode M>
    static void knight(Pass& pass, int from) { walk_man<S, M, ORTHODOX_KNIGHT_SET>(pass, from, false); }
};

// Conditions every pawn move must meet: while in check it must land on the
// check line (or take en passant), and in gridchess it must leave its cell.
inline bool pawn_target_allowed(const Pass& pass, int from, int to) {
    if (pass.plain) return true;
    if (pass.check_indicator != 0 && check.line[to] == 0 && to != pass.ep_square) return false;
    return other_grid_cell(from, to);
}

inline void append_promotions(Pass& pass, int from, int queen_code) {
    append(pass, from, queen_code);
    if (pass.underpromotions) {
        append(pass, from, queen_code + 1);
        append(pass, from, queen_code + 2);
    }
    append(pass, from, queen_code + 3);
}

// A pawn's capture square: marked with the pawn's code whatever stands
// there; in a generation the capture is listed when there is something to
// take.  (A scan records the pawn checks afterwards, see
// record_pawn_checks.)
template <int S, WalkMode M>
inline void pawn_capture(Pass& pass, int from, int step, int queen_code) {
    int to = from + S * step;
    if (M.marks) Side<S>::own_map()[to] = static_cast<int8_t>(S * PAWN);
    if (!M.lists) return;
    if (!Side<S>::enemy(board[to]) && to != pass.ep_square) return;
    if (!pawn_target_allowed(pass, from, to)) return;
    if (Side<S>::on_seventh_rank(from))
        append_promotions(pass, from, queen_code);
    else if (passes_filter<S>(from, to))
        append(pass, from, to);
}

template <int S>
inline void pawn_advances(Pass& pass, int from) {
    int to = from + 10 * S;
    if (board[to] != EMPTY) return;
    if (pawn_target_allowed(pass, from, to)) {
        if (Side<S>::on_seventh_rank(from))
            append_promotions(pass, from, PROMOTE_STRAIGHT);
        else if (passes_filter<S>(from, to))
            append(pass, from, to);
    }
    if (variant_number == SHATRANJ || !Side<S>::on_second_rank(from)) return;
    int double_to = from + 20 * S;
    if (board[double_to] != EMPTY) return;
    if (pawn_target_allowed(pass, from, double_to) && passes_filter<S>(from, double_to))
        append(pass, from, double_to);
}

template <int S, WalkMode M, bool Freeze>
inline void walk_pawn(Pass& pass, int from) {
    if (Freeze && pawn_guard_freeze(from)) return;
    if (M.lists) pawn_advances<S>(pass, from);
    pawn_capture<S, M>(pass, from, 9, PROMOTE_LEFT);
    pawn_capture<S, M>(pass, from, 11, PROMOTE_RIGHT);
}

// Pawn checks of a scan.  Each pawn's capture towards 9 and then towards 11
// that lands on the enemy king sets the check state, a later one replacing an
// earlier one (a pawn check also replaces a check recorded before the pawns).
// During the pawns' walk nothing but a pawn writes the map, and a pawn
// writes its code unconditionally, so a king square that does not hold the
// pawn's code after the walk was reached by no pawn: the usual case costs
// one look at the map instead of two comparisons per pawn.  When it does
// hold the code, the pawns are gone through again in the same order with
// the same freeze test (which reads only the board), and the last hit wins
// as before.
template <int S>
void record_pawn_checks(const PieceList& pawns, int count, bool freeze, int enemy_king) {
    if (enemy_king == 0 || Side<S>::own_map()[enemy_king] != S * PAWN) return;
    for (int i = 0; i < count; ++i) {
        int from = pawns.squares[i];
        if (freeze && pawn_guard_freeze(from)) continue;
        for (int step : {9, 11}) {
            if (from + S * step != enemy_king) continue;
            check.indicator = static_cast<int8_t>(S * step);
            check.checking_square = static_cast<int8_t>(from);
            check.king_square = static_cast<int8_t>(enemy_king);
        }
    }
}

// The freeze rule of knightwazir is settled once for the list, so the walk
// of an orthodox pawn carries no test for it.
template <int S, WalkMode M>
void walk_pawns(Pass& pass) {
    const bool freeze = pass.freeze;
    const PieceList& pawns = Side<S>::list(WHITE_PAWNS);
    int count = pawns.count < PIECE_LIST_ROOM ? pawns.count : PIECE_LIST_ROOM;
    if (freeze)
        for (int i = 0; i < count; ++i) walk_pawn<S, M, true>(pass, pawns.squares[i]);
    else
        for (int i = 0; i < count; ++i) walk_pawn<S, M, false>(pass, pawns.squares[i]);
    if (!M.lists) record_pawn_checks<S>(pawns, count, freeze, pass.enemy_king);
}

// Whether the walk stops because the enemy king was found capturable.  Only
// a generation raises the flag; a scan honours a flag set before it, which
// cannot change while the scan runs, so the scan tests it once at its start
// (walk_side) instead of before every man.  A listing starts with the flag
// down and never raises it.
template <WalkMode M>
inline bool king_found() {
    return M.lists && M.marks && check.king_capture_flag != 0;
}

// Walks the men of one list; stops before a man once the enemy king is
// found capturable.
template <int S, WalkMode M>
inline void walk_list(Pass& pass, const PieceList& list, void (*walk)(Pass&, int)) {
    int count = list.count < PIECE_LIST_ROOM ? list.count : PIECE_LIST_ROOM;
    for (int i = 0; i < count; ++i) {
        if (king_found<M>()) return;
        walk(pass, list.squares[i]);
    }
}

inline bool queen_leaps_too() {
    return variant_selected != 0 && (variant_number == CHANCELLOR || variant_number == ARCHBISHOP);
}

template <int S, WalkMode M, bool Fixed>
void walk_queens(Pass& pass) {
    const PieceList& queens = Side<S>::list(WHITE_QUEENS);
    int count = queens.count < PIECE_LIST_ROOM ? queens.count : PIECE_LIST_ROOM;
    bool second_pass = queen_leaps_too();
    for (int i = 0; i < count; ++i) {
        if (king_found<M>()) return;
        Directions<Fixed>::template queen<S, M>(pass, queens.squares[i]);
        if (second_pass) Directions<Fixed>::template knight<S, M>(pass, queens.squares[i]);
    }
}

// A square the side's king would cross or reach when castling must not be
// attacked by the enemy.
template <int S>
inline bool safe(int square) {
    return !Side<S>::attacked_by_enemy(square);
}

inline bool empty(int square) { return board[square] == EMPTY; }

// Castling.  The rights are trusted as far as the rules go, but a castling
// is listed only when the king and the rook it moves really stand on their
// squares, so that a right kept by a shuffled start position can never make
// the king or rook of a castling appear from nowhere.
template <int S>
void add_castlings(Pass& pass) {
    const PlyState& state = position.ply_state[position.current_ply];
    const int base = S > 0 ? 0 : 70;  // rank 8 lies 70 above rank 1
    const int8_t king = static_cast<int8_t>(S * KING);
    const int8_t rook = static_cast<int8_t>(S * ROOK);
    const bool short_right = S > 0 ? state.castle_white_short : state.castle_black_short;
    const bool long_right = S > 0 ? state.castle_white_long : state.castle_black_long;
    const int a1 = 21 + base, b1 = 22 + base, c1 = 23 + base, d1 = 24 + base, e1 = 25 + base,
              f1 = 26 + base, g1 = 27 + base, h1 = 28 + base;
    if (variant_number == WILDCASTLE && Side<S>::king_square() == d1) {
        if (short_right && empty(e1) && empty(f1) && empty(g1) && safe<S>(d1) && safe<S>(e1) &&
            safe<S>(f1) && safe<S>(g1) && board[h1] == rook)
            append(pass, d1, g1);
        if (long_right && empty(c1) && empty(b1) && safe<S>(d1) && safe<S>(c1)) append(pass, d1, c1);
        return;
    }
    if (board[e1] != king) return;
    if (short_right && empty(f1) && empty(g1) && safe<S>(e1) && safe<S>(f1) && safe<S>(g1) &&
        board[h1] == rook)
        append(pass, e1, g1);
    if (long_right && empty(d1) && empty(c1) && empty(b1) && safe<S>(e1) && safe<S>(d1) &&
        safe<S>(c1) && board[a1] == rook)
        append(pass, e1, c1);
}

template <int S, WalkMode M, bool Fixed>
void walk_side(Pass& pass) {
    using Walk = Directions<Fixed>;
    if (M.marks) std::memcpy(Side<S>::own_map() + 21, Side<S>::own_template() + 21, 79);
    // A king taken by the move before (a pawn's attack on a king never marks
    // the position illegal, so from a loaded position where the side not to
    // move stands in a pawn's check the king itself can be taken) leaves its
    // square to the man that took it; that man must not be walked as this
    // side's king, or its code would land in this side's map.
    int king = Side<S>::king_square();
    if (king != 0 && board[king] != S * KING) king = 0;
    if (M.lists && pass.second_check_direction != 0 &&
        !(variant_selected != 0 && variant_number == KNIGHTWAZIR)) {
        // Double check: only the king can move.
        if (king != 0) Walk::template king<S, M>(pass, king);
        return;
    }
    if (!M.lists && check.king_capture_flag) return;  // see king_found
    if (!king_found<M>()) walk_pawns<S, M>(pass);
    if (!king_found<M>())
        walk_list<S, M>(pass, Side<S>::list(WHITE_ROOKS), Walk::template rook<S, M>);
    if (!king_found<M>())
        walk_list<S, M>(pass, Side<S>::list(WHITE_BISHOPS), Walk::template bishop<S, M>);
    if (!king_found<M>())
        walk_list<S, M>(pass, Side<S>::list(WHITE_KNIGHTS), Walk::template knight<S, M>);
    if (!king_found<M>() && king != 0 && variant_number != KNIGHTWAZIR)
        Walk::template king<S, M>(pass, king);
    if (!king_found<M>()) walk_queens<S, M, Fixed>(pass);
    if (M.lists) add_castlings<S>(pass);
}

// The compile-time sets serve while the tables are orthodox and no man can
// be frozen; the table walker, which makes the freeze test, does the rest
// (with orthodox tables it walks the same directions in the same order).
template <int S, WalkMode M>
void walk_side(Pass& pass) {
    if (orthodox_directions && !pass.freeze)
        walk_side<S, M, true>(pass);
    else
        walk_side<S, M, false>(pass);
}

template <WalkMode M>
void walk_side_to_move(Pass& pass) {
    if (position.side_to_move == WHITE)
        walk_side<WHITE, M>(pass);
    else
        walk_side<BLACK, M>(pass);
}

#ifdef KORVANE_CHECKED
// Checked builds: the listing's map must be the one the generation would
// have written, and its list the generation's list.  The generation is made
// again over the kept map, with its marks, and everything it leaves is
// compared; the count of refused moves it adds again is taken back.
void compare_with_generation(const Pass& listed) {
    int8_t* map = position.side_to_move == WHITE ? white_attacks : black_attacks;
    // A map held as sets is compared by the cells its sets write; it stays
    // held, as it does in an unchecked build.
    if (map_held_as_sets(position.side_to_move)) write_map_held_as_sets(position.side_to_move, map);
    int8_t kept[sizeof white_attacks], from[MOVE_ROW_ROOM], to[MOVE_ROW_ROOM];
    std::memcpy(kept, map, sizeof kept);
    std::memcpy(from, listed.from_row, listed.count);
    std::memcpy(to, listed.to_row, listed.count);
    const int32_t rejected = rejected_count;
    Pass again = begin_pass();
    walk_side_to_move<GENERATION>(again);
    rejected_count = rejected;
    const bool same_map = std::memcmp(kept, map, sizeof kept) == 0 && check.king_capture_flag == 0;
    const bool same_list = again.count == listed.count && std::memcmp(from, again.from_row, again.count) == 0 &&
                           std::memcmp(to, again.to_row, again.count) == 0;
    if (same_map && same_list) return;
    std::fprintf(stderr, "the listing over the kept %s map differs from a generation:%s%s\n",
                 position.side_to_move == WHITE ? "white" : "black", same_map ? "" : " map or king capture",
                 same_list ? "" : " list");
    std::abort();
}
#endif

}  // namespace

void generate_moves() {
    Pass pass = begin_pass();
    if (position.side_to_move == WHITE)
        ++map_writes.white;
    else
        ++map_writes.black;
    if (generation_mode == GENERATION_MODE)
        walk_side_to_move<GENERATION>(pass);
    else
        walk_side_to_move<SCAN>(pass);
    generated_count = static_cast<int16_t>(pass.count);
}

void generate_moves_over_current_map() {
    generation_mode = GENERATION_MODE;
    Pass pass = begin_pass();
    walk_side_to_move<LISTING>(pass);
    generated_count = static_cast<int16_t>(pass.count);
#ifdef KORVANE_CHECKED
    compare_with_generation(pass);
#endif
}

void scan_for_opponent() {
    check.indicator = 0;
    check.second_direction = 0;
    generation_mode = SCAN_MODE;
    generate_moves();
    if (check.indicator != 0) mark_check_line();
}

void scan_side_that_moved() {
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
    check.king_capture_flag = 0;
    scan_for_opponent();
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
}

#ifdef KORVANE_CHECKED
namespace {

// Checked builds: the map held as sets must be the one the walk writes, and
// the walk must find no check.  The walk is made, what it leaves is kept
// aside, and the map, the check state and the pass count are put back as the
// sets left them.
void compare_sets_with_walk() {
    const int side = position.side_to_move;
    int8_t* map = side > 0 ? white_attacks : black_attacks;
    int8_t before[sizeof white_attacks], walked[sizeof white_attacks], from_sets[sizeof white_attacks];
    std::memcpy(before, map, sizeof before);
    const MapWrites writes = map_writes;
    const CheckState state = check;
    scan_for_opponent();
    std::memcpy(walked, map, sizeof walked);
    const bool same_check = std::memcmp(&check, &state, sizeof state) == 0;
    std::memcpy(from_sets, before, sizeof from_sets);
    write_map_held_as_sets(side, from_sets);
    std::memcpy(map, before, sizeof before);
    map_writes = writes;
    check = state;
    const bool same_map = std::memcmp(walked, from_sets, sizeof walked) == 0;
    if (same_map && same_check) return;
    std::fprintf(stderr, "the %s scan made as sets differs from the walk:%s%s\n", side > 0 ? "white" : "black",
                 same_map ? "" : " map", same_check ? "" : " check state");
    std::abort();
}

}  // namespace
#endif

void scan_for_opponent_into_sets() {
    // A scan with the king-capture flag up walks nothing: left to the walk.
    if (check.king_capture_flag != 0 || !scan_into_sets(position.side_to_move)) {
        scan_for_opponent();
        return;
    }
    // What the walk's scan leaves besides the map: no check found, the
    // scan's mode and its empty list.
    check.indicator = 0;
    check.second_direction = 0;
    generation_mode = SCAN_MODE;
    generated_count = 0;
#ifdef KORVANE_CHECKED
    compare_sets_with_walk();
#endif
}

void scan_side_that_moved_into_sets() {
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
    check.king_capture_flag = 0;
    scan_for_opponent_into_sets();
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
}

void build_node_maps() {
    scan_side_that_moved();
    check.king_capture_flag = 0;
    generation_mode = GENERATION_MODE;
    generate_moves();
    clear_check_line();
}

bool selective_filter_accepts(int from, int to) {
    const int mover = board[from];
    return mover > 0 ? filter_accepts<WHITE>(mover, from, to) : filter_accepts<BLACK>(mover, from, to);
}

void reset_movegen_state() {
    std::memset(move_from, 0, sizeof move_from);
    std::memset(move_to, 0, sizeof move_to);
    generated_count = 0;
    rejected_count = 0;
    selective_filter = SelectiveFilter{};
    generation_mode = SCAN_MODE;
    underpromotion_rule = UNDERPROMOTION_BY_CONDITION;
}

}  // namespace korvane
