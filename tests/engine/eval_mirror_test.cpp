// Colour symmetry: the evaluation of a position and of its colour-mirrored
// twin (ranks flipped, colours exchanged, the other side to move) differ only
// in sign, term by term, apart from the rules that are one-sided on purpose:
// the corner term (switched off here), the black king's diagonal cover on any
// rank, and the backward black pawn that pays for each white rook on its file.
// The positions come from random games played with the generator and
// make-move.

#include <algorithm>
#include <random>
#include <vector>

#include "engine/board/lines.h"
#include "engine/board/makemove.h"
#include "engine/board/men_sets.h"
#include "engine/rules/attacks.h"
#include "engine/config/settings.h"
#include "engine/search/search.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

int mirror_square(int square) { return 10 * (11 - square / 10) + square % 10; }

// Mirrors the whole position at the current ply in place, attack maps and
// piece-list order included (mirroring twice restores it).
void mirror_position() {
    int8_t cells[120], white_map[120], black_map[120];
    for (int square = 21; square <= 98; ++square) {
        if (!is_board_square(square)) continue;
        const int to = mirror_square(square);
        cells[to] = board[square] == EMPTY ? EMPTY : static_cast<int8_t>(-board[square]);
        white_map[to] = static_cast<int8_t>(-black_attacks[square]);
        black_map[to] = static_cast<int8_t>(-white_attacks[square]);
    }
    for (int square = 21; square <= 98; ++square) {
        if (!is_board_square(square)) continue;
        board[square] = cells[square];
        white_attacks[square] = white_map[square];
        black_attacks[square] = black_map[square];
    }
    for (int kind = WHITE_QUEENS; kind <= WHITE_PAWNS; ++kind) {
        PieceList& white = position.piece_list[kind];
        PieceList& black = position.piece_list[kind + BLACK_QUEENS];
        PieceList old_white = white;
        for (int i = 0; i < PIECE_LIST_ROOM; ++i) {
            white.squares[i] = i < black.count ? static_cast<int8_t>(mirror_square(black.squares[i])) : 0;
            black.squares[i] = i < old_white.count ? static_cast<int8_t>(mirror_square(old_white.squares[i])) : 0;
        }
        white.count = black.count;
        black.count = old_white.count;
    }
    const int8_t white_king = position.white_king_square;
    position.white_king_square = static_cast<int8_t>(mirror_square(position.black_king_square));
    position.black_king_square = static_cast<int8_t>(mirror_square(white_king));
    std::swap(position.white_material[position.current_ply], position.black_material[position.current_ply]);
    PlyState& state = position.ply_state[position.current_ply];
    std::swap(state.castle_white_short, state.castle_black_short);
    std::swap(state.castle_white_long, state.castle_black_long);
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
    // The board and the maps were written by hand.
    refresh_men_sets();
    note_maps_written();
}

// The black king's cover diagonally in front on the centre side counts on
// every rank; the white king's only from its first two ranks.
int32_t one_sided_shelter() {
    const int king = position.black_king_square;
    if (rank_of[king] >= 7) return 0;
    const int centre_side = file_of[king] <= 4 ? 1 : -1;
    return board[king + centre_side - 10] <= -PAWN ? -4 : 0;
}

// Two white rooks (the first two of the list) on the file of a black pawn
// without white pawns: a backward pawn there gains 10 more than its twin.
bool two_white_rooks_on_file(int file) {
    const PieceList& rooks = position.piece_list[WHITE_ROOKS];
    return rooks.count >= 2 && file_of[rooks.squares[0]] == file &&
           file_of[rooks.squares[1]] == file;
}

struct Snapshot {
    int32_t value;
    int32_t contribution[EVAL_TERM_COUNT];
    int32_t shelter;
    std::vector<int32_t> white_pawns, black_pawns;
};

Snapshot evaluate_and_record() {
    Snapshot s;
    korvane::search.node_count += 1;
    s.value = korvane::search.evaluate();
    for (int term = 0; term < EVAL_TERM_COUNT; ++term)
        s.contribution[term] = term == 0 ? eval_total[0] : eval_total[term] - eval_total[term - 1];
    s.shelter = king_shelter_score();
    count_pawns_per_file();
    passed_pawn_allowance = 40;
    for (int i = 0; i < position.piece_list[WHITE_PAWNS].count; ++i)
        s.white_pawns.push_back(white_pawn_value(position.piece_list[WHITE_PAWNS].squares[i]));
    passed_pawn_allowance = 40;
    for (int i = 0; i < position.piece_list[BLACK_PAWNS].count; ++i)
        s.black_pawns.push_back(black_pawn_value(position.piece_list[BLACK_PAWNS].squares[i]));
    return s;
}

class MirrorTest : public EvalTest {
protected:
    int positions = 0;
    int exact_positions = 0;

    // Checks the position at the current ply against its mirror image.
    void check_mirror(const char* context) {
        const int32_t one_sided = one_sided_shelter();
        const Snapshot original = evaluate_and_record();
        // Black pawns of the original whose twin rule differs.
        std::vector<bool> black_pawn_one_sided, white_pawn_one_sided;
        for (int i = 0; i < position.piece_list[BLACK_PAWNS].count; ++i) {
            const int file = file_of[position.piece_list[BLACK_PAWNS].squares[i]];
            black_pawn_one_sided.push_back(two_white_rooks_on_file(file) && white_pawns_on_file[file] == 0);
        }
        mirror_position();
        count_pawns_per_file();
        const int32_t one_sided_twin = one_sided_shelter();
        for (int i = 0; i < position.piece_list[BLACK_PAWNS].count; ++i) {
            const int file = file_of[position.piece_list[BLACK_PAWNS].squares[i]];
            white_pawn_one_sided.push_back(two_white_rooks_on_file(file) && white_pawns_on_file[file] == 0);
        }
        const Snapshot twin = evaluate_and_record();
        mirror_position();
        ++positions;

        EXPECT_EQ(original.shelter + twin.shelter, one_sided + one_sided_twin) << context;
        bool pawns_exact = true;
        ASSERT_EQ(original.white_pawns.size(), twin.black_pawns.size());
        ASSERT_EQ(original.black_pawns.size(), twin.white_pawns.size());
        for (size_t i = 0; i < original.white_pawns.size(); ++i) {
            const int32_t sum = original.white_pawns[i] + twin.black_pawns[i];
            if (white_pawn_one_sided[i] && sum == 10) pawns_exact = false;
            else EXPECT_EQ(sum, 0) << context << " white pawn " << i;
        }
        for (size_t i = 0; i < original.black_pawns.size(); ++i) {
            const int32_t sum = original.black_pawns[i] + twin.white_pawns[i];
            if (black_pawn_one_sided[i] && sum == 10) pawns_exact = false;
            else EXPECT_EQ(sum, 0) << context << " black pawn " << i;
        }
        const bool shelter_exact = one_sided == 0 && one_sided_twin == 0;
        for (int term = 0; term < EVAL_TERM_COUNT; ++term) {
            if (term == TERM_SHELTER && !shelter_exact) continue;
            if (term == TERM_PAWNS && !pawns_exact) continue;
            EXPECT_EQ(original.contribution[term], -twin.contribution[term])
                << context << " term " << eval_term_label[term];
        }
        if (shelter_exact && pawns_exact) {
            EXPECT_EQ(original.value, -twin.value) << context;
            ++exact_positions;
        }
    }

    // Plays a random legal move at ply 1; false when there is none.
    bool play_random_move(std::mt19937& random) {
        korvane::search.prepare_root_list();
        std::vector<std::pair<int, int>> moves;
        for (int i = 0; i < korvane::search.ply[0].move_count; ++i)
            moves.emplace_back(move_from[0][i] & 0xff, move_to[0][i] & 0xff);
        std::shuffle(moves.begin(), moves.end(), random);
        for (const auto& [from, to] : moves) {
            korvane::search.play_move(from, to);
            build_attack_maps();
            if (!check.king_capture_flag) return true;
            korvane::search.take_back_move(from, to);
        }
        return false;
    }
};

TEST_F(MirrorTest, RandomGamePositions) {
    settings.king_in_corner = 0;  // drives both kings towards h8 on purpose
    std::mt19937 random(20260518);
    for (int game = 0; game < 12; ++game) {
        reset_castling_rights();
        set_up(ORTHODOX_START);
        for (int ply = 0; ply < 60; ++ply) {
            if (!play_random_move(random)) break;
            korvane::game.home_piece_count = count_home_pieces();
            const std::string context = "game " + std::to_string(game) + " ply " + std::to_string(ply);
            check_mirror(context.c_str());
            if (HasFatalFailure()) return;
            commit_move();
        }
    }
    EXPECT_GE(positions, 300);
    EXPECT_GE(exact_positions, positions / 2);
}

}  // namespace
