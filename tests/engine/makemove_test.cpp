// Make and unmake over the ply stack, and committing a move made at ply 1.
#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/board/consistency.h"
#include "engine/board/keys.h"
#include "engine/board/makemove.h"
#include "engine/board/men_sets.h"
#include "engine/board/variant.h"
#include "engine/io/happens.h"
#include "engine/rules/attacks.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

// Board, lists (as sets: unmake appends a piece that returns) and kings.
struct Snapshot {
    // All 120 cells are copied, border cells included, so a stray write beside the 64 playing
    // squares shows up in a comparison too.
    std::array<int8_t, 120> cells{};
    std::array<std::vector<int>, PIECE_LIST_COUNT> lists;
    int white_king = 0, black_king = 0;

    static Snapshot take() {
        Snapshot s;
        std::copy(board, board + 120, s.cells.begin());
        for (int i = 0; i < PIECE_LIST_COUNT; ++i) {
            const PieceList& list = position.piece_list[i];
            s.lists[i].assign(list.squares, list.squares + list.count);
            std::sort(s.lists[i].begin(), s.lists[i].end());
            // The copy above holds just the first count entries, so the unused slots are checked
            // here, each time a snapshot is taken. A square left behind in a slot after a removal
            // would otherwise go unnoticed.
            for (int slot = list.count; slot < PIECE_LIST_ROOM; ++slot)
                EXPECT_EQ(list.squares[slot], 0) << "list " << i << " slot " << slot;
        }
        s.white_king = position.white_king_square;
        s.black_king = position.black_king_square;
        return s;
    }
    // Compares cells, sorted lists and king squares. Keys, material, castling rights and clocks
    // are not part of a snapshot, so a test that depends on them has to check them separately.
    bool operator==(const Snapshot&) const = default;
};

class MakeMoveTest : public RulesTest {
protected:
    // The list the search would see at the current ply: scan of the side that
    // has just moved, then generation.
    static MoveList list_here() {
        build_node_maps();
        MoveList moves;
        // The count is one global value while the move rows are kept per ply, so the list must be
        // copied out before another generation replaces the count.
        for (int i = 0; i < generated_count; ++i)
            moves.emplace_back(move_from[position.current_ply][i], move_to[position.current_ply][i]);
        return moves;
    }

    static void expect_position_consistent() {
        // A null result means that no fault was found; otherwise the text names it. The stream
        // after the check is evaluated only on failure, so a null text is not printed.
        const char* fault = position_inconsistency(position.current_ply, position.side_to_move);
        EXPECT_EQ(fault, nullptr) << fault;
    }
};

// Plays up to 30 random plies, keeping a snapshot from before each move, then takes the moves back
// in reverse order. Each take-back must reproduce the snapshot on top of the stack, so a fault in
// unmake is pinned to a single move.
TEST_F(MakeMoveTest, RandomGamesKeepKeysMaterialAndUndoExactly) {
    // The second start has both kings and all rooks at home for castling. The third and fourth
    // have pawns of both colours one rank from promotion.
    const char* starts[] = {
        ORTHODOX_START,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1/w",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w",
    };
    // The fixed seed gives the same games on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (const char* start : starts) {
        for (int game = 0; game < 40; ++game) {
            load_game(start);
            underpromotion_rule = UNDERPROMOTION_ALWAYS;
            std::vector<Snapshot> before;
            MoveList played;
            for (int ply = 0; ply < 30; ++ply) {
                MoveList moves = list_here();
                // An empty list ends the game. A set king_capture_flag means the move just played
                // left its own king open to capture, so the line is not a real game and must not
                // go on. The test for emptiness also keeps the modulo below from dividing by zero.
                if (moves.empty() || check.king_capture_flag) break;
                Move move = moves[random() % moves.size()];
                before.push_back(Snapshot::take());
                played.push_back(move);
                korvane::search.play_move(move.first, move.second);
                expect_position_consistent();
                // The key is held twice, as the running key and in the row of the current ply, and
                // the two must agree after each move.
                EXPECT_EQ(position.current_key_a, position.ply_state[position.current_ply].key_a);
                // A failed EXPECT does not stop the test by itself. Leaving here keeps one fault
                // from being reported again by every later ply.
                if (::testing::Test::HasFailure()) return;
            }
            while (!played.empty()) {
                korvane::search.take_back_move(played.back().first, played.back().second);
                // The move is still on the stack at this point, so played.size() is the ply it led
                // to: 30 for the last move of a full game.
                EXPECT_EQ(Snapshot::take(), before.back()) << start << " ply " << played.size();
                expect_position_consistent();
                played.pop_back();
                before.pop_back();
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// The consistency check sees a set of men that no longer matches the board,
// whichever of the sets it is.
TEST_F(MakeMoveTest, ConsistencyCheckComparesTheSetsOfMenWithTheBoard) {
    load_game(ORTHODOX_START);
    ASSERT_EQ(position_inconsistency(0, position.side_to_move), nullptr);
    // In the start position e4 (55) is empty and g1 (27) holds a white knight. Flipping e4 adds a
    // man the board lacks; flipping g1 removes the knight from three of the sets and adds a false
    // pawn to the black one.
    const Bitboard e4 = cell_bit(55), g1 = cell_bit(27);
    Bitboard* const sets[] = {&men_sets.occupied, &men_sets.white, &men_sets.black_kind[PAWN],
                              &men_sets.white_kind[KNIGHT]};
    for (Bitboard* set : sets) {
        // The same XOR is applied before and after the check, so exactly one bit is wrong at a
        // time and the sets are whole again for the next round.
        for (const Bitboard bit : {e4, g1}) {
            *set ^= bit;
            const char* fault = position_inconsistency(0, position.side_to_move);
            EXPECT_STREQ(fault, "the sets of men differ from the board");
            *set ^= bit;
        }
    }
    EXPECT_EQ(position_inconsistency(0, position.side_to_move), nullptr);
}

TEST_F(MakeMoveTest, DoubleStepSetsTheEnPassantSquareForOnePly) {
    load_game(ORTHODOX_START);
    uint32_t start_a = position.ply_state[0].key_a;
    korvane::search.play_move(35, 55);  // e2-e4
    // The en passant square is the one passed over, e3: halfway between 35 and 55.
    EXPECT_EQ(position.ply_state[1].ep_square, 45);
    // The expected key is built by hand from the start key. A white pawn on a square uses entry
    // square * 12 + 6, so 426 leaves for e2 and 666 enters for e4, next to the entries 0 and 1.
    EXPECT_EQ(position.ply_state[1].key_a,
              start_a ^ key_table_a[0] ^ key_table_a[1] ^ key_table_a[35 * 12 + 6] ^
                  key_table_a[55 * 12 + 6]);
    korvane::search.play_move(97, 76);  // Ng8-f6
    EXPECT_EQ(position.ply_state[2].ep_square, 0);
    expect_position_consistent();
    // The pawn move left the clock at 0 and the knight move counts 1. State after a move lies in
    // the new ply's row, while moved_piece and captured_piece use the ply the move was made from,
    // hence index 1 for the second move.
    EXPECT_EQ(position.ply_state[2].fifty_move_clock, 1);
    EXPECT_EQ(position.moved_piece[1], -KNIGHT);
    EXPECT_EQ(position.captured_piece[1], EMPTY);
}

TEST_F(MakeMoveTest, EnPassantTakesThePawnBesideAndUnmakeReturnsIt) {
    load_game("4k3/3p4/8/4P3/8/8/8/4K3/b");
    korvane::search.play_move(84, 64);  // d7-d5
    EXPECT_EQ(position.ply_state[1].ep_square, 74);
    MoveList moves = list_here();
    ASSERT_NE(std::find(moves.begin(), moves.end(), Move(65, 74)), moves.end());
    Snapshot before = Snapshot::take();
    korvane::search.play_move(65, 74);  // exd6 e.p.
    // The captured pawn stood on d5 (64), not on the target d6 (74), so clearing the target alone
    // would leave it on the board.
    EXPECT_EQ(board[64], EMPTY);
    EXPECT_EQ(position.piece_list[BLACK_PAWNS].count, 0);
    // Black has only the king left, and the king's value is part of the material sum.
    EXPECT_EQ(position.black_material[2], KING_VALUE);
    EXPECT_EQ(position.ply_state[2].fifty_move_clock, 0);
    expect_position_consistent();
    korvane::search.take_back_move(65, 74);
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(MakeMoveTest, CapturingACornerRookTakesTheRightOfTheNewPlyOnly) {
    load_game("r3k2r/8/8/8/8/8/6b1/R3K2R/b");
    korvane::search.play_move(37, 28);  // Bg2xh1
    // Rights are kept per ply: the capture on h1 changes row 1 and leaves row 0 as it was, which
    // is what the parent position needs after a take-back.
    EXPECT_EQ(position.ply_state[1].castle_white_short, 0);
    EXPECT_EQ(position.ply_state[1].castle_white_long, 1);
    EXPECT_EQ(position.ply_state[0].castle_white_short, 1);
    EXPECT_EQ(position.captured_piece[0], ROOK);
    EXPECT_EQ(position.piece_list[WHITE_ROOKS].count, 1);
    EXPECT_EQ(korvane::search.ply[1].extension_counter, 4);  // a rook's worth
    korvane::search.play_move(25, 26);                   // Kf1: the king's move ends both rights
    EXPECT_EQ(position.ply_state[2].castle_white_long, 0);
}

// Every move of positions where all four rights stand (kings and rooks at
// home, rooks able to take rooks), checked against the rights rule written
// out square by square: a move from the king's or the rook's square, or
// onto the rook's corner, ends that right; the parent keeps its own.
TEST_F(MakeMoveTest, EveryMoveLeavesTheRightsTheRuleGives) {
    struct Right {
        int8_t PlyState::*field;
        int king, corner;
    };
    // Pointers to members let one loop check all four rights, each with its king square and rook
    // corner.
    const Right rights[] = {
        {&PlyState::castle_white_short, 25, 28},
        {&PlyState::castle_black_short, 95, 98},
        {&PlyState::castle_white_long, 25, 21},
        {&PlyState::castle_black_long, 95, 91},
    };
    // In the last two positions the bishops on b7, g7, b2 and g2 each attack a corner rook, so
    // corners are also captured by men other than rooks.
    for (const char* text : {"r3k2r/8/8/8/8/8/8/R3K2R/w", "r3k2r/8/8/8/8/8/8/R3K2R/b",
                                 "r3k2r/1B4B1/8/8/8/8/1b4b1/R3K2R/w",
                                 "r3k2r/1B4B1/8/8/8/8/1b4b1/R3K2R/b"}) {
        load_game(text);
        const MoveList moves = root_moves();
        // Guards against a short or empty list, with which the loop below would pass without
        // testing much.
        ASSERT_GT(moves.size(), 10u) << text;
        for (const Move& move : moves) {
            const int from = move.first, to = move.second;
            korvane::search.play_move(from, to);
            for (const Right& right : rights) {
                // Rook h1 takes h8 (28 to 98) ends two rights at once: White's short one by the
                // from square and Black's short one by the to square. Both long rights stay.
                const bool ends = from == right.king || from == right.corner || to == right.corner;
                EXPECT_EQ(position.ply_state[1].*right.field, ends ? 0 : 1)
                    << text << " " << from << "-" << to << " king " << right.king
                    << " corner " << right.corner;
                EXPECT_EQ(position.ply_state[0].*right.field, 1) << text;
            }
            korvane::search.take_back_move(from, to);
        }
    }
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndUnmakeReturnsIt) {
    struct Case {
        const char* position;
        Move king;
        int rook_from, rook_to;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R/w", {25, 27}, 28, 26},
        {"r3k2r/8/8/8/8/8/8/R3K2R/w", {25, 23}, 21, 24},
        {"r3k2r/8/8/8/8/8/8/R3K2R/b", {95, 97}, 98, 96},
        {"r3k2r/8/8/8/8/8/8/R3K2R/b", {95, 93}, 91, 94},
    };
    for (const Case& c : cases) {
        load_game(c.position);
        Snapshot before = Snapshot::take();
        // Read before the move, since the corner is empty afterwards; the value also carries the
        // rook's colour in its sign.
        int8_t rook = board[c.rook_from];
        // Only the king's two-square step is passed in; the rook's move has to follow from it,
        // e1-g1 bringing h1 to f1 and e1-c1 bringing a1 to d1.
        korvane::search.play_move(c.king.first, c.king.second);
        EXPECT_EQ(board[c.rook_to], rook) << c.position;
        EXPECT_EQ(board[c.rook_from], EMPTY);
        expect_position_consistent();
        korvane::search.take_back_move(c.king.first, c.king.second);
        EXPECT_EQ(Snapshot::take(), before);
    }
}

TEST_F(MakeMoveTest, PromotionWithCaptureChargesBothToMaterial) {
    load_game("1r2k3/P7/8/8/8/8/8/4K3/w");
    int32_t white = position.white_material[0], black = position.black_material[0];
    Snapshot before = Snapshot::take();
    // A target above 98 is a promotion code, not a square. The pawn really lands on 81 + 11 = 92,
    // b8, and the take-back needs the same code again.
    korvane::search.play_move(81, 124);  // a7xb8=N (+11 group, knight)
    EXPECT_EQ(board[92], KNIGHT);
    EXPECT_EQ(board[81], EMPTY);
    EXPECT_EQ(position.white_material[1], white - piece_value[PAWN] + piece_value[KNIGHT]);
    EXPECT_EQ(position.black_material[1], black - piece_value[ROOK]);
    EXPECT_EQ(position.piece_list[WHITE_KNIGHTS].count, 1);
    EXPECT_EQ(position.piece_list[WHITE_PAWNS].count, 0);
    expect_position_consistent();
    korvane::search.take_back_move(81, 124);
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(MakeMoveTest, QueenPromotionExtendsDeepInTheTree) {
    load_game("4k3/P7/8/8/8/8/8/4K3/w");
    korvane::search.dynamic_limit = 100;
    korvane::search.depth_limit = 10;
    // Ply 5 (< depth_limit - 1): +3; ply 10 (= depth_limit): 2 * 25 + 2;
    // ply 9: 25 + 3.
    const std::pair<int, int> cases[] = {{5, 3}, {10, 52}, {9, 28}, {3, 0}};
    for (auto [ply, gain] : cases) {
        // Jumps to the ply before the tested one without playing moves there, so the state and
        // material rows that the move starts from are filled from the root by hand.
        position.current_ply = static_cast<int8_t>(ply - 1);
        position.ply_state[ply - 1] = position.ply_state[0];
        position.white_material[ply - 1] = position.white_material[0];
        position.black_material[ply - 1] = position.black_material[0];
        // Starting from zero makes the counter read below the gain of this one move.
        korvane::search.ply[ply - 1].extension_counter = 0;
        korvane::search.play_move(81, 116);
        EXPECT_EQ(korvane::search.ply[ply].extension_counter, gain) << "ply " << ply;
        korvane::search.take_back_move(81, 116);
    }
}

TEST_F(MakeMoveTest, NullMoveChangesOnlyTheSideAndTheEnPassantKey) {
    load_game(ORTHODOX_START);
    korvane::search.play_move(35, 55);
    Snapshot before = Snapshot::take();
    // Equal from and to squares stand for the null move. Black is to move while a1 holds a white
    // rook, so no man is meant to move.
    korvane::search.play_move(21, 21);
    EXPECT_EQ(Snapshot::take(), before);
    // The chance to capture on e3 lasts one ply and is gone after a null move as well.
    EXPECT_EQ(position.ply_state[2].ep_square, 0);
    expect_position_consistent();
    korvane::search.take_back_move(21, 21);
    EXPECT_EQ(Snapshot::take(), before);
}

TEST_F(MakeMoveTest, CommitMakesThePlyOneMoveTheGamePosition) {
    load_game(ORTHODOX_START);
    MoveList moves = root_moves();
    int index = -1;
    for (int i = 0; i < static_cast<int>(moves.size()); ++i)
        if (moves[i] == Move(35, 55)) index = i;
    ASSERT_GE(index, 0);
    korvane::search.play_move(35, 55);
    // Expects the move to have been played from the root, so that its result lies at ply 1; that
    // state becomes the new ply 0, as the en passant square 45 in row 0 shows.
    commit_move();
    EXPECT_EQ(position.current_ply, 0);
    EXPECT_EQ(position.parent_ply, -1);
    EXPECT_EQ(position.side_to_move, BLACK);
    EXPECT_EQ(position.ply_state[0].ep_square, 45);
    EXPECT_EQ(happens[2], '.');  // the kept keys were right
    EXPECT_EQ(game.history_last, 1);
    EXPECT_EQ(game.history_key_a[1], position.ply_state[0].key_a);
    EXPECT_EQ(game.halfmoves_played, 1);
    expect_position_consistent();
    // The game goes on from there: black's list, another move, another commit.
    MoveList replies = root_moves();
    // Black has sixteen pawn moves and four knight moves.
    EXPECT_EQ(replies.size(), 20u);
    korvane::search.play_move(85, 65);  // e7-e5
    commit_move();
    EXPECT_EQ(game.history_last, 2);
    EXPECT_EQ(happens[2], '.');
    expect_position_consistent();
    // Nothing has been captured, so the two material sums are still equal after two commits.
    EXPECT_EQ(position.white_material[0], position.black_material[0]);
}

}  // namespace
