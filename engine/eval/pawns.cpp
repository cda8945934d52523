// Pawn structure: every pawn's square, safety, levers, isolation, doubling,
// backwardness, passed-pawn status and race with the kings, plus the rooks on
// files without own pawns.  Pawn attacks are read from the attack maps, where
// a 2 (-2) means that a pawn is the cheapest white (black) man on the square.
//
// What the maps say about the squares around a pawn is asked of the maps'
// snapshot sets: a handful of set operations per side answers each question
// for every square at once (the passed-pawn test, a walk up the file, is one
// fill of the enemy's pawn attacks down the files), and each pawn reads its
// answers as bits.  A checked build asks the maps square by square as well
// and compares the two terms.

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
// and a division.
constexpr int PHASE_COUNT = 11;
struct PhasedPawnTable {
    int32_t share[PHASE_COUNT][120];
    constexpr explicit PhasedPawnTable(bool mirrored) : share() {
        const SquareTable table = square_table(PAWN_TABLE_ROWS, mirrored);
        for (int p = 0; p < PHASE_COUNT; ++p)
            for (int square = 0; square < 120; ++square) share[p][square] = p * table[square] / 6;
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

template <int C>
bool empty_and_safe(int square) {
    return board[square] == EMPTY && !is_attacker(enemy_attacker<C>(square));
}
template <int C>
bool defended(int square) {
    return is_attacker(own_attacker<C>(square));
}

template <int C, typename Reads>
int32_t passed_pawn_bonus(const Reads& reads, int square, int rank) {
    int32_t value = passed_pawn_allowance + (300 - 30 * phase) * rank / 10;
    passed_pawn_allowance /= 3;
    const int front = square + forward<C>(), beyond = square + 2 * forward<C>();
    if (rank == 5) value += 10;
    if (rank == 6) {
        value += 18;
        if (empty_and_safe<C>(front)) {
            value += 14;
            if (empty_and_safe<C>(beyond)) value += 14;
        }
        if (defended<C>(front)) {
            value += 10;
            if (defended<C>(beyond)) value += 10;
        }
    }
    if (rank == 7) {
        value += 18;
        if (empty_and_safe<C>(front)) value += 45;
        if (defended<C>(front)) value += 25;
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
    if (own_code<C>(front) <= -PAWN && own_attacker<C>(front) != PAWN)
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
    int32_t value = shares[square];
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

// Rooks on files without own pawns: half-open or open files.
template <int C>
int32_t rooks_on_open_files() {
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    int32_t value = 0;
    for (int i = 0; i < 2 && i < rooks.count; ++i) {
        const int square = rooks.squares[i], file = file_of[square];
        if (own_files<C>()[file] > 0) continue;
        if (enemy_files<C>()[file] > 0)
            value += 10;
        else
            value += 4 * open_squares_around(square) + 20;
    }
    return C * value;
}

// The values of `count` pawns of colour C in list order, white-positive.
// This loop is the only caller of pawn_value<C>, which lets the compiler fold
// the pawn rules into it and keep what all pawns of the side share (the phase,
// the storm files) in registers instead of setting up a call for every pawn.
template <int C, typename Reads>
int32_t pawn_values(const Reads& reads, const int8_t* squares, int count) {
    const unsigned storm = storm_files<C>();
    const PhasedPawnTable& table = C == WHITE ? WHITE_PAWN_SHARES : BLACK_PAWN_SHARES;
    int32_t worked_out[120];  // a phase outside 0..10 (set by hand): the same formula
    const int32_t* shares = table.share[0];
    if (phase >= 0 && phase < PHASE_COUNT) {
        shares = table.share[phase];
    } else {
        const SquareTable& plain = C == WHITE ? pawn_table_white : pawn_table_black;
        for (int square = 0; square < 120; ++square) worked_out[square] = phase * plain[square] / 6;
        shares = worked_out;
    }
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
    sum += rooks_on_open_files<BLACK>();
    sum += rooks_on_open_files<WHITE>();
    return sum * settings.pawn_structure_weight / 8;
}

// Checked builds: the maps read square by square must give the same term
// and leave the same passed-pawn allowance.
[[maybe_unused]] void compare_with_maps(int32_t by_sets) {
    const int32_t allowance = passed_pawn_allowance;
    const int32_t by_maps = pawn_term_by_maps();
    if (by_maps == by_sets && passed_pawn_allowance == allowance) return;
    std::fprintf(stderr, "pawn term by sets %d, by the maps %d (allowance %d/%d)\n", by_sets, by_maps, allowance,
                 passed_pawn_allowance);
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

int32_t pawn_term() {
    const MapSets& maps = snapshot_map_sets();
    const int32_t result = weighted_pawn_structure(SetReads<WHITE>(maps), SetReads<BLACK>(maps));
#ifdef KORVANE_CHECKED
    compare_with_maps(result);
#endif
    keep_statistics(result);
    return result;
}

}  // namespace korvane
