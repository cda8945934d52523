// Pawn structure: every pawn's square, safety, levers, isolation, doubling,
// backwardness, passed-pawn status and race with the kings, plus the rooks on
// files without own pawns.  Pawn attacks are read from the attack maps, where
// a 2 (-2) means that a pawn is the cheapest white (black) man on the square.
//
// The rules are written first pawn by pawn (pawn_value), asking the maps
// what they say around the pawn either square by square (MapReads) or as
// bits of sets made once per side from the maps' snapshot sets (SetReads).
// The term the evaluation uses works each rule out for all pawns of a side
// at once from the same sets (pawns_by_sets); a checked build works it out
// pawn by pawn both ways as well and compares the three.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/board/lines.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_view.h"
#include "engine/rules/attack_sets.h"

namespace korvane {

using namespace eval_view;

namespace {

constexpr int32_t PAWN_TABLE_ROWS[8][8] = {
    {8, 12, 16, 20, 20, 16, 12, 8},   // rank 8
    {8, 12, 16, 20, 20, 16, 12, 8},
    {8, 12, 16, 23, 23, 16, 12, 8},
    {6, 10, 16, 27, 27, 13, 8, 4},
    {2, 4, 10, 22, 22, 4, 2, -2},
    {-3, -2, -2, 0, 0, -4, -2, -3},
    {-6, -6, -6, -6, -6, -6, -6, -6},
    {0, 0, 0, 0, 0, 0, 0, 0},         // rank 1
};

constexpr int32_t FIRST_PASSED_ALLOWANCE = 40;

template <int C>
const int8_t* own_files() {
    return C == WHITE ? white_pawns_on_file : black_pawns_on_file;
}
template <int C>
const int8_t* enemy_files() {
    return C == WHITE ? black_pawns_on_file : white_pawns_on_file;
}
template <int C>
int king_of() {
    return C == WHITE ? position.white_king_square : position.black_king_square;
}

// How many of the first two rooks of colour R stand on `file`.
template <int R>
int rooks_on_file(int file) {
    const PieceList& rooks = list_of<R>(WHITE_ROOKS);
    int count = 0;
    for (int i = 0; i < 2 && i < rooks.count; ++i)
        if (file_of[rooks.squares[i]] == file) ++count;
    return count;
}

inline bool on_files(int file, int first, int last) { return file >= first && file <= last; }

// A pawn storm: the pawn stands on the wing of the enemy king, the own king
// sits on the other wing.  The kings' part is the same for every pawn of a
// side, so it is worked out once per side, as the set of files (bit `file`)
// on which a pawn storms: f..h when the enemy king is there and the own king
// on a..c, a..c the other way round.
constexpr unsigned KINGSIDE_FILES = 0b111u << 6;   // files f, g, h
constexpr unsigned QUEENSIDE_FILES = 0b111u << 1;  // files a, b, c
template <int C>
unsigned storm_files() {
    const int own_king = file_of[king_of<C>()], enemy_king = file_of[king_of<-C>()];
    unsigned files = 0;
    if (on_files(enemy_king, 6, 8) && on_files(own_king, 1, 3)) files |= KINGSIDE_FILES;
    if (on_files(enemy_king, 1, 3) && on_files(own_king, 6, 8)) files |= QUEENSIDE_FILES;
    return files;
}
inline bool storming(int file, unsigned files) { return (files >> file) & 1u; }

// The questions a pawn's rules ask of the maps, asked square by square: own
// and enemy attackers on the pawn's square and the squares in front of and
// behind it.
template <int C>
struct MapReads {
    bool defended(int square) const { return is_attacker(own_attacker<C>(square)); }
    bool attacked(int square) const { return is_attacker(enemy_attacker<C>(square)); }
    bool own_pawn_takes(int square) const { return own_attacker<C>(square) == PAWN; }
    bool enemy_pawn_takes(int square) const { return enemy_attacker<C>(square) == PAWN; }
    // An enemy pawn can take on the square in front of the pawn.
    bool enemy_pawn_takes_front(int square) const { return enemy_attacker<C>(square + forward<C>()) == PAWN; }
    bool enemy_attacks_front(int square) const {
        return is_attacker(enemy_attacker<C>(square + forward<C>()));
    }
    // An own pawn guards the pawn, or the square in front of it.
    bool own_pawn_here_or_front(int square) const {
        return own_attacker<C>(square) == PAWN || own_attacker_or_none<C>(square + forward<C>()) == PAWN;
    }
    // An own pawn guards the pawn, the square in front or the square behind.
    bool supported(int square) const {
        return own_pawn_here_or_front(square) || own_attacker_or_none<C>(square - forward<C>()) == PAWN;
    }
    // The pawn cannot step up: an enemy pawn guards the square in front, or
    // the one beyond and no own pawn guards that.
    bool backward(int square) const {
        const int front = square + forward<C>(), beyond = square + 2 * forward<C>();
        return enemy_attacker_or_none<C>(front) == PAWN ||
               (enemy_attacker_or_none<C>(beyond) == PAWN && own_attacker_or_none<C>(beyond) != PAWN);
    }
    // No enemy pawn can stop or take the pawn on its way up to its sixth rank.
    bool passed(int square) const {
        for (int ahead = square; relative_rank<C>(ahead) <= 6; ahead += forward<C>())
            if (enemy_attacker<C>(ahead) == PAWN) return false;
        return true;
    }
};

// The same questions answered for every square at once from the maps'
// snapshot sets, each pawn then reading its bit.  A square off the board
// holds no bit, so the squares in front of a pawn on the last rank (or
// behind one on the first) answer "no" as the border of the maps does.
template <int C>
struct SetReads {
    // The squares whose neighbour one rank ahead (towards C's promotion)
    // lies in `set`, and those whose neighbour one rank behind does.
    static Bitboard front_in(Bitboard set) { return C == WHITE ? set >> 8 : set << 8; }
    static Bitboard back_in(Bitboard set) { return C == WHITE ? set << 8 : set >> 8; }
    // Every square on or below (from C's side) a square of `set`.
    static Bitboard below(Bitboard set) {
        if (C == WHITE) {
            set |= set >> 8;
            set |= set >> 16;
            return set | set >> 32;
        }
        set |= set << 8;
        set |= set << 16;
        return set | set << 32;
    }
    // The ranks 1..6 of C.
    static constexpr Bitboard UP_TO_SIXTH = C == WHITE ? 0x0000FFFFFFFFFFFFull : 0xFFFFFFFFFFFF0000ull;

    Bitboard own_cover, enemy_cover, own_pawns, enemy_pawns;
    Bitboard enemy_pawn_front, enemy_cover_front, own_pawn_here_or_front_set, supported_set, backward_set;
    Bitboard stopped;  // squares from which an enemy pawn attack lies ahead up to the sixth rank

    explicit SetReads(const MapSets& maps)
        : own_cover(C == WHITE ? maps.white_at_most[KING] : maps.black_at_most[KING]),
          enemy_cover(C == WHITE ? maps.black_at_most[KING] : maps.white_at_most[KING]),
          own_pawns(C == WHITE ? maps.white_pawn : maps.black_pawn),
          enemy_pawns(C == WHITE ? maps.black_pawn : maps.white_pawn),
          enemy_pawn_front(front_in(enemy_pawns)),
          enemy_cover_front(front_in(enemy_cover)),
          own_pawn_here_or_front_set(own_pawns | front_in(own_pawns)),
          supported_set(own_pawn_here_or_front_set | back_in(own_pawns)),
          backward_set(enemy_pawn_front | front_in(front_in(enemy_pawns & ~own_pawns))),
          stopped(below(enemy_pawns & UP_TO_SIXTH)) {}

    static bool has(Bitboard set, int square) { return (set >> bit_index(square)) & 1; }
    bool defended(int square) const { return has(own_cover, square); }
    bool attacked(int square) const { return has(enemy_cover, square); }
    bool own_pawn_takes(int square) const { return has(own_pawns, square); }
    bool enemy_pawn_takes(int square) const { return has(enemy_pawns, square); }
    bool enemy_pawn_takes_front(int square) const { return has(enemy_pawn_front, square); }
    bool enemy_attacks_front(int square) const { return has(enemy_cover_front, square); }
    bool own_pawn_here_or_front(int square) const { return has(own_pawn_here_or_front_set, square); }
    bool supported(int square) const { return has(supported_set, square); }
    bool backward(int square) const { return has(backward_set, square); }
    bool passed(int square) const { return !has(stopped, square); }
};

template <int C, typename Reads>
int32_t safety_of(const Reads& reads, int square, int rank) {
    const bool defended = reads.defended(square);
    const bool attacked = reads.attacked(square);
    if (!defended) return attacked ? -(2 * rank + 6) : -(rank + 3);
    return attacked ? -rank : 0;
}

// An enemy pawn can take this one (on rank 5 only when it can also take the
// square in front, i.e. the pawn cannot simply pass).
template <int C, typename Reads>
int32_t lever_of(const Reads& reads, int square, int rank) {
    const bool levered =
        reads.enemy_pawn_takes(square) && (rank <= 4 || (rank == 5 && reads.enemy_pawn_takes_front(square)));
    if (!levered) return 0;
    const int32_t weight = reads.own_pawn_takes(square) ? 10 : 20;
    const int pawn = PAWN * C;
    if (board[square + forward<C>() - 1] == pawn || board[square + forward<C>() + 1] == pawn)
        return -(weight + rank);
    return -(weight * rank / 5);
}

// Isolated and doubled pawns: `count` own pawns on the file (the pawn itself
// counts when the file count is 0), `alone` when both neighbouring files hold
// no own pawn.
constexpr int32_t isolation(int count, bool alone) {
    int32_t value = 0;
    if (alone) {
        value -= 20 / count;
        if (count > 1) value -= 3;
    }
    if (count == 2) value -= 7;
    if (count >= 3) value -= 15 / count;
    return value;
}

// isolation() for every count a file can hold (a piece list has at most
// PIECE_LIST_ROOM men), so a pawn reads its value instead of branching.
struct IsolationTable {
    int32_t value[PIECE_LIST_ROOM + 1][2];
    constexpr IsolationTable() : value() {
        for (int count = 1; count <= PIECE_LIST_ROOM; ++count) {
            value[count][0] = isolation(count, false);
            value[count][1] = isolation(count, true);
        }
        value[0][0] = value[1][0];
        value[0][1] = value[1][1];
    }
};
constexpr IsolationTable ISOLATION;

// The pawn table's share of a pawn's value, phase * table / 6, for every
// phase a position can have (0..10), worked out at compile time with the
// same truncating division: one read per pawn instead of a multiplication
// and a division.  Indexed by the square's bit (a1 = 0).
constexpr int PHASE_COUNT = 11;
struct PhasedPawnTable {
    int32_t share[PHASE_COUNT][64];
    constexpr explicit PhasedPawnTable(bool mirrored) : share() {
        const SquareTable table = square_table(PAWN_TABLE_ROWS, mirrored);
        for (int p = 0; p < PHASE_COUNT; ++p)
            for (int index = 0; index < 64; ++index) share[p][index] = p * table[SQUARE_INDEX.cell_of[index]] / 6;
    }
};
constexpr PhasedPawnTable WHITE_PAWN_SHARES(false);
constexpr PhasedPawnTable BLACK_PAWN_SHARES(true);

template <int C>
int32_t isolation_of(int file) {
    const int8_t* files = own_files<C>();
    const bool alone = (files[file - 1] | files[file + 1]) == 0;
    return ISOLATION.value[files[file]][alone];
}

// A board square that is empty and that no enemy man attacks.
template <typename Reads>
bool empty_and_safe(const Reads& reads, int square) {
    return board[square] == EMPTY && !reads.attacked(square);
}

template <int C, typename Reads>
int32_t passed_pawn_bonus(const Reads& reads, int square, int rank) {
    int32_t value = passed_pawn_allowance + (300 - 30 * phase) * rank / 10;
    passed_pawn_allowance /= 3;
    const int front = square + forward<C>(), beyond = square + 2 * forward<C>();
    if (rank == 5) value += 10;
    if (rank == 6) {
        value += 18;
        if (empty_and_safe(reads, front)) {
            value += 14;
            if (empty_and_safe(reads, beyond)) value += 14;
        }
        if (reads.defended(front)) {
            value += 10;
            if (reads.defended(beyond)) value += 10;
        }
    }
    if (rank == 7) {
        value += 18;
        if (empty_and_safe(reads, front)) value += 45;
        if (reads.defended(front)) value += 25;
    }
    // Protected or connected passed pawn.
    if (reads.own_pawn_here_or_front(square)) value += (50 - 5 * phase) * rank / 10;
    return value;
}

// In the endgame the own king should be near the pawn, the enemy king far.
template <int C>
int32_t king_race(int square, int rank) {
    if (phase >= 6) return 0;
    const int file = file_of[square], real_rank = rank_of[square];
    const int32_t k = rank * (10 - phase);
    const int own_king = king_of<C>(), enemy_king = king_of<-C>();
    int32_t value = 0;
    value -= k * std::abs(file - file_of[own_king]) / 10;
    value -= k * std::abs(real_rank - rank_of[own_king]) / 10;
    value += k * std::abs(file - file_of[enemy_king]) / 10;
    value += k * std::abs(real_rank - rank_of[enemy_king]) / 10;
    return value;
}

// Everything after the passed-pawn test: the pawn is passed.
template <int C, typename Reads>
int32_t passed_pawn_value(const Reads& reads, int square, int rank) {
    int32_t value = passed_pawn_bonus<C>(reads, square, rank) + king_race<C>(square, rank);
    const int front = square + forward<C>();
    if (own_code<C>(front) <= -PAWN && !reads.own_pawn_takes(front))
        value -= (200 - 20 * phase) * rank / 10;
    const int32_t rook_weight = 8 * rank * (10 - phase) / 10;
    const int file = file_of[square];
    value -= rooks_on_file<-C>(file) * rook_weight;
    value += rooks_on_file<C>(file) * rook_weight;
    return value;
}

// The rest of a pawn's value when no enemy pawn stands on its file: enemy
// rooks bearing down on a weak pawn, then the passed-pawn rules.  Kept apart
// from pawn_value() because most pawns never get here.
template <int C, typename Reads>
int32_t free_file_value(const Reads& reads, int square, int rank, int file, bool is_supported, bool is_backward) {
    int32_t value = 0;
    if (is_backward) {
        value -= 10;
        // The enemy rooks bear down on the backward pawn's open file.  For a
        // white pawn one rook or two cost the same; a black pawn pays for
        // each of them.
        const int rooks = rooks_on_file<-C>(file);
        if (C == WHITE)
            value -= rooks > 0 ? 10 : 0;
        else
            value -= 10 * rooks;
    } else if (!is_supported) {
        value -= 8 * rooks_on_file<-C>(file);
    }
    if (!reads.passed(square)) {
        if (rank == 6) value += reads.enemy_attacks_front(square) ? 20 : 30;
        return value;
    }
    return value + passed_pawn_value<C>(reads, square, rank);
}

// A pawn in the own view; C times the result is its white-positive value.
// `shares` holds the pawn table's share for the current phase, `reads`
// answers what the maps say around the pawn.
template <int C, typename Reads>
int32_t pawn_value(const Reads& reads, int square, unsigned storm, const int32_t* shares) {
    const int rank = relative_rank<C>(square);
    const int file = file_of[square];
    int32_t value = shares[bit_index(square)];
    if (storming(file, storm)) value += (8 * rank - 24) * phase / 10;
    if (rank == 5 && phase > 3) {
        const int pawn = PAWN * C;
        const int behind = square - forward<C>();
        if (!(board[behind + 1] == pawn && board[behind - 1] == pawn)) value += 15 - 5 * phase;
    }
    value += safety_of<C>(reads, square, rank);
    value += lever_of<C>(reads, square, rank);
    value += isolation_of<C>(file);
    // An unsupported pawn costs 10, a backward one 15 more.  Backwardness is
    // only asked of unsupported pawns.
    const bool is_supported = reads.supported(square);
    const bool is_backward = !is_supported && reads.backward(square);
    if (!is_supported) value -= is_backward ? 25 : 10;
    if (enemy_files<C>()[file] > 0) return value;
    return value + free_file_value<C>(reads, square, rank, file, is_supported, is_backward);
}

// Empty squares on the file of the rook, counted up and down from it to the
// first man or the edge.
int open_squares_around(int square) {
    int count = 0;
    for (int up = square + 10; board[up] == EMPTY; up += 10) ++count;
    for (int down = square - 10; board[down] == EMPTY; down -= 10) ++count;
    return count;
}

// Rooks on files without own pawns: half-open or open files.  The files
// that hold pawns come as bits (bit `file`, 1..8).
template <int C>
int32_t rooks_on_open_files(unsigned own_pawn_files, unsigned enemy_pawn_files) {
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    int32_t value = 0;
    for (int i = 0; i < 2 && i < rooks.count; ++i) {
        const int square = rooks.squares[i], file = file_of[square];
        if ((own_pawn_files >> file) & 1u) continue;
        if ((enemy_pawn_files >> file) & 1u)
            value += 10;
        else
            value += 4 * open_squares_around(square) + 20;
    }
    return C * value;
}

// The files (bit `file`) with at least one pawn by the per-file counts.
unsigned counted_files(const int8_t* counts) {
    unsigned files = 0;
    for (int file = 1; file <= 8; ++file)
        if (counts[file] > 0) files |= 1u << file;
    return files;
}

// The pawn table's shares of colour C for the current phase: a row of the
// table made at compile time, or, for a phase outside 0..10 (set by hand),
// the same formula worked out into `worked_out`.
template <int C>
const int32_t* pawn_shares(int32_t (&worked_out)[64]) {
    const PhasedPawnTable& table = C == WHITE ? WHITE_PAWN_SHARES : BLACK_PAWN_SHARES;
    if (phase >= 0 && phase < PHASE_COUNT) return table.share[phase];
    const SquareTable& plain = C == WHITE ? pawn_table_white : pawn_table_black;
    for (int index = 0; index < 64; ++index) worked_out[index] = phase * plain[cell_of_bit(index)] / 6;
    return worked_out;
}

// The values of `count` pawns of colour C in list order, white-positive.
// This loop is the only caller of pawn_value<C>, which lets the compiler fold
// the pawn rules into it and keep what all pawns of the side share (the phase,
// the storm files) in registers instead of setting up a call for every pawn.
template <int C, typename Reads>
int32_t pawn_values(const Reads& reads, const int8_t* squares, int count) {
    const unsigned storm = storm_files<C>();
    int32_t worked_out[64];
    const int32_t* shares = pawn_shares<C>(worked_out);
    int32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += C * pawn_value<C>(reads, squares[i], storm, shares);
    return sum;
}

// Number of entries of a piece list that hold men.
int listed(const PieceList& list) { return list.count < PIECE_LIST_ROOM ? list.count : PIECE_LIST_ROOM; }

template <int C, typename Reads>
int32_t pawns_of_side(const Reads& reads) {
    passed_pawn_allowance = FIRST_PASSED_ALLOWANCE;
    const PieceList& pawns = list_of<C>(WHITE_PAWNS);
    return pawn_values<C>(reads, pawns.squares, listed(pawns));
}

// The weighted term: both sides' pawns, then the rooks on open files.
template <typename WhiteReads, typename BlackReads>
int32_t weighted_pawn_structure(const WhiteReads& white, const BlackReads& black) {
    count_pawns_per_file();
    int32_t sum = pawns_of_side<WHITE>(white) + pawns_of_side<BLACK>(black);
    const unsigned white_files = counted_files(white_pawns_on_file), black_files = counted_files(black_pawns_on_file);
    sum += rooks_on_open_files<BLACK>(black_files, white_files);
    sum += rooks_on_open_files<WHITE>(white_files, black_files);
    return sum * settings.pawn_structure_weight / 8;
}

// ---------------------------------------------------------------------------
// The same term for all pawns of a side at once.  Most rules add, for every
// pawn in some set (unsupported, levered, attacked and undefended ...), an
// amount that depends only on the pawn's rank: their sum over a set is a
// count times a constant plus a multiple of the set's rank sum, and both are
// population counts.  Where a rule divides, the division comes out exact for
// every rank (a lever's weight * rank / 5 is 2 or 4 times the rank), so
// nothing is lost that the pawn-by-pawn sum would keep.  Pawns are visited
// one by one only where the rule reads more than sets: the pawn table's
// share, a storming pawn's phase-scaled advance (its division truncates per
// pawn) and the passed pawns, which are rare.  The routines that count are
// folded into the one that calls them, so that all of them count with the
// processor's instruction where it has one (KORVANE_POPCOUNT_CLONES).

constexpr Bitboard FILE_A_SET = 0x0101010101010101ull;
constexpr Bitboard FILE_H_SET = FILE_A_SET << 7;

// The squares on C's rank `rank` (1 = C's back rank).
template <int C>
constexpr Bitboard rank_set(int rank) {
    return Bitboard{0xFF} << 8 * (C == WHITE ? rank - 1 : 8 - rank);
}
// The squares on `file` (1..8).
inline Bitboard file_set(int file) { return FILE_A_SET << (file - 1); }

// The squares whose neighbour FILES files towards h and RANKS ranks ahead
// (towards C's promotion) lies in `set`; a neighbour off the board is never
// in it.
template <int C, int FILES, int RANKS>
Bitboard neighbour_in(Bitboard set) {
    constexpr int shift = 8 * (C == WHITE ? RANKS : -RANKS) + FILES;
    if (FILES > 0) set &= ~FILE_A_SET;
    if (FILES < 0) set &= ~FILE_H_SET;
    return shift >= 0 ? set >> shift : set << -shift;
}

// The files that hold a man of `set`, as bits 1..8.
inline unsigned files_of(Bitboard set) {
    set |= set >> 32;
    set |= set >> 16;
    set |= set >> 8;
    return static_cast<unsigned>(set & 0xFF) << 1;
}
// Every square of those files.
inline Bitboard file_span(unsigned files) { return (files >> 1) * FILE_A_SET; }

// The sum of C's ranks (1..8) of the squares of `set`: the count, plus the
// bits of rank - 1 counted over the ranks that have them.  For Black the
// ranks count from the other side, which flips every bit of rank - 1.
template <int C>
[[gnu::always_inline]] inline int rank_sum(Bitboard set) {
    constexpr Bitboard flip = C == WHITE ? 0 : ~Bitboard{0};
    return bit_count(set) + bit_count(set & (0xFF00FF00FF00FF00ull ^ flip)) +
           2 * bit_count(set & (0xFFFF0000FFFF0000ull ^ flip)) + 4 * bit_count(set & (0xFFFFFFFF00000000ull ^ flip));
}

template <int C>
int relative_rank_of_bit(int index) {
    return C == WHITE ? index / 8 + 1 : 8 - index / 8;
}

// The pawn table's shares of the pawns of `pawns`, by their bits.
inline int32_t shares_of(Bitboard pawns, const int32_t* shares) {
    int32_t sum = 0;
    for (; pawns != 0; pawns &= pawns - 1) sum += shares[lowest_bit(pawns)];
    return sum;
}

// Storming pawns, one by one: the phase-scaled advance truncates per pawn.
template <int C>
int32_t storm_of(Bitboard storming_pawns) {
    int32_t value = 0;
    for (; storming_pawns != 0; storming_pawns &= storming_pawns - 1) {
        const int rank = relative_rank_of_bit<C>(lowest_bit(storming_pawns));
        value += (8 * rank - 24) * phase / 10;
    }
    return value;
}

// Isolated and doubled pawns file by file: each of the `count` pawns of a
// file pays isolation(count, alone).  Without doubled pawns that is 20 for
// each pawn alone on its wing.
[[gnu::always_inline]] inline int32_t isolation_by_files(Bitboard pawns) {
    const unsigned files = files_of(pawns);
    const unsigned alone = files & ~((files << 1) | (files >> 1));
    if (bit_count(pawns) == std::popcount(files)) return ISOLATION.value[1][1] * std::popcount(alone);
    int32_t value = 0;
    for (unsigned rest = files; rest != 0; rest &= rest - 1) {
        const int file = std::countr_zero(rest);
        const int count = bit_count(pawns & file_set(file));
        value += count * ISOLATION.value[count][(alone >> file) & 1u];
    }
    return value;
}

// Levers (an enemy pawn can take the pawn; on rank 5 only when it can also
// take the square in front): 10 or 20 plus the rank when an own pawn stands
// diagonally in front, else the weight times rank / 5, which is 2 or 4
// times the rank exactly.
template <int C>
[[gnu::always_inline]] inline int32_t levers_of(const SetReads<C>& reads, Bitboard pawns) {
    constexpr Bitboard UP_TO_FOURTH = C == WHITE ? 0x00000000FFFFFFFFull : 0xFFFFFFFF00000000ull;
    const Bitboard levered =
        pawns & reads.enemy_pawns & (UP_TO_FOURTH | (rank_set<C>(5) & reads.enemy_pawn_front));
    if (levered == 0) return 0;
    const Bitboard beside_in_front = neighbour_in<C, -1, 1>(pawns) | neighbour_in<C, 1, 1>(pawns);
    const Bitboard near = levered & beside_in_front, far = levered & ~beside_in_front;
    const Bitboard light = reads.own_pawns;  // an own pawn guards the levered pawn: weight 10
    return -(10 * bit_count(near & light) + 20 * bit_count(near & ~light) + rank_sum<C>(near) +
             2 * rank_sum<C>(far & light) + 4 * rank_sum<C>(far & ~light));
}

// Enemy rooks bearing down on the weak pawns of files without enemy pawns:
// a backward pawn pays 10 for the rooks on its file (a white pawn once for
// one rook or two, a black pawn for each), an unsupported one 8 per rook.
template <int C>
[[gnu::always_inline]] inline int32_t rooks_against(Bitboard backward, Bitboard unsupported) {
    const PieceList& rooks = list_of<-C>(WHITE_ROOKS);
    if (rooks.count <= 0) return 0;
    const Bitboard first = file_set(file_of[rooks.squares[0]]);
    const Bitboard second = rooks.count > 1 ? file_set(file_of[rooks.squares[1]]) : 0;
    const int backward_rooks =
        C == WHITE ? bit_count(backward & (first | second)) : bit_count(backward & first) + bit_count(backward & second);
    return -(10 * backward_rooks + 8 * (bit_count(unsupported & first) + bit_count(unsupported & second)));
}

// The pawns of files without enemy pawns: the backward ones pay 10 and the
// rooks, unsupported ones the rooks; a pawn that is not passed earns 20 or
// 30 on rank 6, a passed pawn its own rules.  The passed pawns share the
// allowance in the order they are met, but the sum of their values does not
// depend on that order.
template <int C>
[[gnu::always_inline]] inline int32_t free_files_of(const SetReads<C>& reads, Bitboard free, Bitboard unsupported, Bitboard backward) {
    int32_t value = -10 * bit_count(free & backward);
    value += rooks_against<C>(free & backward, free & unsupported & ~backward);
    const Bitboard held_on_sixth = free & reads.stopped & rank_set<C>(6);
    value += 30 * bit_count(held_on_sixth) - 10 * bit_count(held_on_sixth & reads.enemy_cover_front);
    for (Bitboard passed = free & ~reads.stopped; passed != 0; passed &= passed - 1) {
        const int square = cell_of_bit(lowest_bit(passed));
        value += passed_pawn_value<C>(reads, square, relative_rank<C>(square));
    }
    return value;
}

// The part of a side's pawn values that reads nothing but its own pawns and
// the phase: the pawn table's shares, the fifth-rank rule, isolation and
// doubling.  It is kept for the last pawns and phase of each colour, since
// the positions evaluated one after another mostly share them (siblings
// differ by one move, most of which leave a side's pawns and the phase as
// they were); being a function of the pawns and the phase alone, what is
// kept is right whenever both are the same.
struct PawnsAlone {
    bool filled = false;
    Bitboard pawns = 0;
    int32_t phase = 0;
    int32_t value = 0;
};
PawnsAlone white_pawns_alone, black_pawns_alone;

template <int C>
[[gnu::always_inline]] inline int32_t pawns_alone(Bitboard pawns) {
    PawnsAlone& kept = C == WHITE ? white_pawns_alone : black_pawns_alone;
    if (kept.filled && kept.pawns == pawns && kept.phase == phase) return kept.value;
    int32_t worked_out[64];
    int32_t value = shares_of(pawns, pawn_shares<C>(worked_out));
    if (phase > 3) {
        const Bitboard backed_twice = neighbour_in<C, 1, -1>(pawns) & neighbour_in<C, -1, -1>(pawns);
        value += (15 - 5 * phase) * bit_count(pawns & rank_set<C>(5) & ~backed_twice);
    }
    value += isolation_by_files(pawns);
    kept = PawnsAlone{true, pawns, phase, value};
    return value;
}

// All pawns of colour C, white-positive: pawn_values() over the whole list,
// set by set.  The pawn lists and the sets of men hold the same pawns (the
// whole-position check asks that of every position), so the sets stand for
// the lists here.
template <int C>
[[gnu::always_inline]] inline int32_t pawns_by_sets(const SetReads<C>& reads, Bitboard pawns, Bitboard enemy_pawns) {
    int32_t value = pawns_alone<C>(pawns);
    const unsigned storm = storm_files<C>();
    if (storm != 0) value += storm_of<C>(pawns & file_span(storm));
    // Safety: 2 * rank + 6 attacked and undefended, rank + 3 undefended,
    // rank attacked and defended.
    const Bitboard undefended = pawns & ~reads.own_cover, attacked = pawns & reads.enemy_cover;
    value -= rank_sum<C>(undefended) + rank_sum<C>(attacked) +
             3 * (bit_count(undefended) + bit_count(undefended & reads.enemy_cover));
    value += levers_of<C>(reads, pawns);
    const Bitboard unsupported = pawns & ~reads.supported_set;
    const Bitboard backward = unsupported & reads.backward_set;
    value -= 10 * bit_count(unsupported) + 15 * bit_count(backward);
    const Bitboard free = pawns & ~file_span(files_of(enemy_pawns));
    if (free != 0) value += free_files_of<C>(reads, free, unsupported, backward);
    return C * value;
}

// The weighted term by sets: both sides' pawns, then the rooks on open files.
KORVANE_POPCOUNT_CLONES
int32_t weighted_pawn_structure_by_sets(const MapSets& maps) {
    const Bitboard white = men_sets.white_kind[PAWN], black = men_sets.black_kind[PAWN];
    passed_pawn_allowance = FIRST_PASSED_ALLOWANCE;
    int32_t sum = pawns_by_sets<WHITE>(SetReads<WHITE>(maps), white, black);
    passed_pawn_allowance = FIRST_PASSED_ALLOWANCE;
    sum += pawns_by_sets<BLACK>(SetReads<BLACK>(maps), black, white);
    const unsigned white_files = files_of(white), black_files = files_of(black);
    sum += rooks_on_open_files<BLACK>(black_files, white_files);
    sum += rooks_on_open_files<WHITE>(white_files, black_files);
    return sum * settings.pawn_structure_weight / 8;
}

// Checked builds: pawn by pawn, through the maps' sets and through the maps
// square by square, the term must come out the same and leave the same
// passed-pawn allowance.
[[maybe_unused]] void compare_with_pawn_by_pawn(int32_t by_sets) {
    const MapCellsForComparison cells;
    const int32_t allowance = passed_pawn_allowance;
    const int32_t by_pawns = pawn_term_pawn_by_pawn();
    const int32_t allowance_by_pawns = passed_pawn_allowance;
    const int32_t by_maps = pawn_term_by_maps();
    if (by_pawns == by_sets && by_maps == by_sets && allowance_by_pawns == allowance &&
        passed_pawn_allowance == allowance)
        return;
    std::fprintf(stderr, "pawn term by sets %d, pawn by pawn %d, by the maps %d (allowance %d/%d/%d)\n", by_sets,
                 by_pawns, by_maps, allowance, allowance_by_pawns, passed_pawn_allowance);
    std::abort();
}

void keep_statistics(int32_t result) {
    const int32_t size = std::abs(result);
    if (size >= pawn_term_maximum) pawn_term_maximum = size;
    if (size > lazy_margin) {
        lazy_margin = size;
        lazy_margin_raises += 1;
    }
    pawn_term_calls += 1;
}

}  // namespace

constexpr SquareTable pawn_table_white = square_table(PAWN_TABLE_ROWS, false);
constexpr SquareTable pawn_table_black = square_table(PAWN_TABLE_ROWS, true);

int8_t white_pawns_on_file[10];
int8_t black_pawns_on_file[10];
int32_t passed_pawn_allowance = FIRST_PASSED_ALLOWANCE;
int32_t pawn_term_maximum = 0;
double lazy_margin_raises = 0;
double pawn_term_calls = 0;

// Counted in local tables and copied once: an increment of the process-wide
// tables themselves may alias any memory, which would make the compiler
// reload the piece list after every pawn.
void count_pawns_per_file() {
    std::array<int8_t, 10> white{}, black{};
    const PieceList& white_list = position.piece_list[WHITE_PAWNS];
    for (int i = 0, n = listed(white_list); i < n; ++i) ++white[file_of[white_list.squares[i]]];
    const PieceList& black_list = position.piece_list[BLACK_PAWNS];
    for (int i = 0, n = listed(black_list); i < n; ++i) ++black[file_of[black_list.squares[i]]];
    std::copy(white.begin(), white.end(), white_pawns_on_file);
    std::copy(black.begin(), black.end(), black_pawns_on_file);
}

int32_t white_pawn_value(int square) {
    const int8_t pawn[1] = {static_cast<int8_t>(square)};
    return pawn_values<WHITE>(SetReads<WHITE>(snapshot_map_sets()), pawn, 1);
}
int32_t black_pawn_value(int square) {
    const int8_t pawn[1] = {static_cast<int8_t>(square)};
    return pawn_values<BLACK>(SetReads<BLACK>(snapshot_map_sets()), pawn, 1);
}

int32_t pawn_term_by_maps() { return weighted_pawn_structure(MapReads<WHITE>{}, MapReads<BLACK>{}); }

int32_t pawn_term_pawn_by_pawn() {
    const MapSets& maps = snapshot_map_sets();
    return weighted_pawn_structure(SetReads<WHITE>(maps), SetReads<BLACK>(maps));
}

int32_t pawn_term() {
    const int32_t result = weighted_pawn_structure_by_sets(snapshot_map_sets());
#ifdef KORVANE_CHECKED
    compare_with_pawn_by_pawn(result);
#endif
    keep_statistics(result);
    return result;
}

}  // namespace korvane
