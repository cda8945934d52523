// Loading position strings: board, lists, kings, material, castling rights,
// solution moves, keys and the game history.
#include <cstring>
#include <string>

#include "engine/board/keys.h"
#include "engine/board/lines.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/io/happens.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

// Loads position strings and compares the global state they leave with values worked out by hand.
// Squares are two-digit numbers, rank plus one followed by file, so a1 is 21, e4 is 55 and h8 is
// 98. Some state survives from one load to the next within a test, and several checks build on
// that, so the order of the loads matters. The helper here writes the used slots of one list as
// text in slot order, so a single comparison covers both the count and the order.
std::string list_squares(PieceListIndex index) {
    std::string text;
    const PieceList& list = position.piece_list[index];
    for (int i = 0; i < list.count; ++i) text += std::to_string(list.squares[i]) + " ";
    return text;
}

class PositionTest : public EngineTest {};

}  // namespace

TEST_F(PositionTest, StartPositionFillsListsInSquareOrder) {
    position.ply_state[0].castle_white_short = position.ply_state[0].castle_white_long = 1;
    position.ply_state[0].castle_black_short = position.ply_state[0].castle_black_long = 1;
    load(ORTHODOX_START);
    EXPECT_EQ(list_squares(WHITE_PAWNS), "31 32 33 34 35 36 37 38 ");
    EXPECT_EQ(list_squares(WHITE_ROOKS), "21 28 ");
    EXPECT_EQ(list_squares(WHITE_KNIGHTS), "22 27 ");
    EXPECT_EQ(list_squares(WHITE_BISHOPS), "23 26 ");
    EXPECT_EQ(list_squares(WHITE_QUEENS), "24 ");
    EXPECT_EQ(list_squares(BLACK_PAWNS), "81 82 83 84 85 86 87 88 ");
    EXPECT_EQ(list_squares(BLACK_QUEENS), "94 ");
    EXPECT_EQ(position.white_king_square, 25);
    EXPECT_EQ(position.black_king_square, 95);
    // The sum is 10906 for each side: 6666 + 800 + 600 + 640 + 1000 + 1200.
    const int expected = 6666 + 8 * 100 + 2 * 300 + 2 * 320 + 2 * 500 + 1200;
    EXPECT_EQ(position.white_material[0], expected);
    EXPECT_EQ(position.black_material[0], expected);
    EXPECT_EQ(position.side_to_move, WHITE);
    EXPECT_EQ(position.ply_state[0].castle_white_short + position.ply_state[0].castle_white_long +
                  position.ply_state[0].castle_black_short + position.ply_state[0].castle_black_long,
              4);
    // Slots past the count must hold 0, so a load may not leave old squares behind the end of a
    // list.
    for (int i = 0; i < PIECE_LIST_COUNT; ++i)
        for (int slot = position.piece_list[i].count; slot < PIECE_LIST_ROOM; ++slot)
            EXPECT_EQ(position.piece_list[i].squares[slot], 0);
}

TEST_F(PositionTest, BoardFieldGrammar) {
    struct Case {
        const char* position;
        int square;
        int code;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/K6k/b", 21, KING},
        {"8/8/8/8/8/8/8/K6k/b", 28, -KING},
        {"8/ppp/8/8/8/8/8/K6k/w", 84, EMPTY},    // a rank closed early stays empty
        {"8/ppp/8/8/8/8/8/K6k/w", 73, EMPTY},    // ... and the next rank starts at a
        {"8/p0p/8/8/8/8/8/K6k/w", 82, -PAWN},    // 0 moves nowhere
        {"rmbqubmr/8/8/8/8/8/8/RHBQKBNR/w", 95, -KING},  // u is the royal piece
        {"rmbqubmr/8/8/8/8/8/8/RHBQKBNR/w", 22, KNIGHT}, // H and M fill the knight slot
        {"//8/8/8/8/8/8/8/K6k/w", 21, KING},     // separators before a rank are skipped
        {"8 8 8 8 8 8 8 K6k w", 21, KING},       // spaces separate ranks too
        {"8/8/8/8/8/8/8/K6kQQQ/w", 28, -KING},   // squares beyond h are dropped
        {"8/8/8/8/8/8/8/K6kQQQ/w", 31, EMPTY},
        {"8/8/8/8/8/8/8/KxZ!6k/w", 28, -KING},   // unknown characters are ignored
    };
    for (const Case& c : cases) {
        // Each case starts from a reset engine, so a man left by the case before cannot satisfy or
        // spoil the check.
        reset_engine_state();
        load(c.position);
        EXPECT_EQ(board[c.square], c.code) << c.position << " square " << c.square;
    }
}

TEST_F(PositionTest, SideToMoveFollowsTheClosingSeparator) {
    load("8/8/8/8/8/8/8/K6k/b");
    EXPECT_EQ(position.side_to_move, BLACK);
    EXPECT_EQ(game.engine_side, BLACK);
    // The side is still BLACK from the load above, so WHITE here shows that an unknown letter sets
    // the side and does not merely leave it alone.
    load("8/8/8/8/8/8/8/K6k/x");
    EXPECT_EQ(position.side_to_move, WHITE);
    load("8/8/8/8/8/8/8/K6k");
    EXPECT_EQ(position.side_to_move, WHITE);
}

TEST_F(PositionTest, CastlingRightsAreRemovedNeverGranted) {
    // Loading can only clear these flags, so a test that wants to see a right survive must set it
    // to 1 first.
    auto grant_all = [] {
        PlyState& s = position.ply_state[0];
        s.castle_white_short = s.castle_white_long = s.castle_black_short = s.castle_black_long = 1;
    };
    grant_all();
    load("8/8/8/8/8/8/8/K6k/b");
    EXPECT_EQ(position.ply_state[0].castle_white_short + position.ply_state[0].castle_white_long +
                  position.ply_state[0].castle_black_short + position.ply_state[0].castle_black_long,
              0);
    grant_all();
    // S on h1 reaches the board as a ROOK, yet White's short right goes. The other rights stay, so
    // the loss is tied to that one corner.
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNS/w");
    EXPECT_EQ(position.ply_state[0].castle_white_short, 0);
    EXPECT_EQ(position.ply_state[0].castle_white_long, 1);
    EXPECT_EQ(position.ply_state[0].castle_black_short, 1);
    EXPECT_EQ(board[SQUARE_H1], ROOK);
    // Rights already lost stay lost even with king and rooks at home.
    load(ORTHODOX_START);
    // No grant_all stands between the two loads: the flag cleared by the S on h1 must still be 0,
    // although this string has an ordinary rook there.
    EXPECT_EQ(position.ply_state[0].castle_white_short, 0);
    // In Fischer random chess the rights are kept whatever the placement.
    grant_all();
    variant_number = FISCHERANDOM;
    load("bnrbkrqn/pppppppp/8/8/8/8/PPPPPPPP/BNRBKRQN/w");
    // One flag of each colour is sampled, and a sum of 2 means both are still 1.
    EXPECT_EQ(position.ply_state[0].castle_white_short + position.ply_state[0].castle_black_long, 2);
}

TEST_F(PositionTest, SolutionMoveAfterTheSideLetter) {
    // The piece letter and the check sign are passed over and the mark after them is kept. The
    // squares are f7, 80 + 6 = 86, and h6, 70 + 8 = 78.
    load("8/8/8/8/8/8/8/K6k/w Nf7-h6+!");
    EXPECT_EQ(game.solution_from, 86);
    EXPECT_EQ(game.solution_to, 78);
    EXPECT_EQ(game.solution_mark, '!');
    load("8/8/8/8/8/8/8/K6k/b e2e4?");
    EXPECT_EQ(game.solution_from, 35);
    EXPECT_EQ(game.solution_to, 55);
    EXPECT_EQ(game.solution_mark, '?');
    // The load before left 35 and 55 in these fields, so the zeros prove that a string without a
    // move clears them.
    load("8/8/8/8/8/8/8/K6k/w");
    EXPECT_EQ(game.solution_from, 0);
    EXPECT_EQ(game.solution_to, 0);
    // In xboard mode the solution fields keep what they held.
    session.xboard_mode = 1;
    // The value 44 differs from a1, which is 21, so a move read by mistake would show.
    game.solution_from = 44;
    load("8/8/8/8/8/8/8/K6k/w a1a2?");
    EXPECT_EQ(game.solution_from, 44);
}

TEST_F(PositionTest, ExcessMenOfOneKindAreLeftOffTheBoard) {
    // Twelve white queens: the list takes eleven, the twelfth square stays empty.
    load("QQQQQQQQ/QQQQ4/8/8/8/8/8/K6k/w");
    // Men are taken in rising square order, not in the order of the text. The queens on 81 to 84
    // and 91 to 97 make eleven, so the one on h8, 98, is dropped, and the material counts only the
    // eleven that were placed.
    EXPECT_EQ(position.piece_list[WHITE_QUEENS].count, PIECE_LIST_LIMIT);
    EXPECT_EQ(board[98], EMPTY);
    EXPECT_EQ(board[97], QUEEN);
    EXPECT_EQ(position.white_material[0], 6666 + 11 * 1200);
}

TEST_F(PositionTest, KeysFollowBoardSideAndEnPassant) {
    load(ORTHODOX_START);
    uint32_t a = 0, b = 0;
    uint32_t white_a = position.ply_state[0].key_a, white_b = position.ply_state[0].key_b;
    EXPECT_EQ(game.history_key_a[0], white_a);
    EXPECT_EQ(game.history_key_b[0], white_b);
    EXPECT_EQ(game.history_last, 0);
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/b");
    // Only the side to move differs from the first load, so the keys may differ by entry 0 alone,
    // which is XORed in for Black.
    EXPECT_EQ(position.ply_state[0].key_a, white_a ^ key_table_a[0]);
    EXPECT_EQ(position.ply_state[0].key_b, white_b ^ key_table_b[0]);
    // The en-passant square is written by hand, and compute_keys returns the new keys through its
    // arguments, so the test compares a and b and not the stored keys.
    position.ply_state[0].ep_square = 45;
    compute_keys(a, b);
    EXPECT_EQ(a, white_a ^ key_table_a[0] ^ key_table_a[1]);
    EXPECT_EQ(b, white_b ^ key_table_b[0] ^ key_table_b[1]);
    // A pawn more on e4 adds exactly its square's key.
    load("rnbqkbnr/pppppppp/8/8/4P3/8/PPPPPPPP/RNBQKBNR/w");
    // Each square has twelve entries, so e4 starts at 55 * 12 = 660. No side or en-passant term is
    // expected, so the load must also have dropped the square 45 set above.
    EXPECT_EQ(position.ply_state[0].key_a, white_a ^ key_table_a[55 * 12 + PAWN + 4]);
}

TEST_F(PositionTest, KeyTablesAreTheSameOnEveryRun) {
    uint32_t first_a = key_table_a[0], last_b = key_table_b[KEY_TABLE_SIZE - 1];
    reset_engine_state();
    EXPECT_EQ(key_table_a[0], first_a);
    EXPECT_EQ(key_table_b[KEY_TABLE_SIZE - 1], last_b);
    // Seed 1: the first two draws of the minimal standard generator.
    EXPECT_EQ(key_table_a[0], 16807u + 282475249u);
}

TEST_F(PositionTest, CommitMoveKeepsHistoryAndRepairsKeys) {
    load(ORTHODOX_START);
    // A committed position whose copied keys are stale is repaired and marked.
    position.ply_state[1] = position.ply_state[0];
    // One flipped bit makes the copied key wrong while the board stays unchanged. The history
    // entry can equal the first one only if the commit worked the key out again.
    position.ply_state[1].key_a ^= 1;
    position.white_material[1] = position.white_material[0];
    position.black_material[1] = position.black_material[0];
    position.current_ply = 1;
    commit_move();
    EXPECT_EQ(position.current_ply, 0);
    EXPECT_EQ(position.parent_ply, -1);
    EXPECT_EQ(game.halfmoves_played, 1);
    EXPECT_EQ(happens[2], '2');
    EXPECT_EQ(game.history_last, 1);
    EXPECT_EQ(game.history_key_a[1], game.history_key_a[0]);
    // After 103 commits the oldest entry has gone and the newest sits at 102.
    for (int i = 0; i < 110; ++i) {
        position.ply_state[1] = position.ply_state[0];
        // The clock runs to 109, which still fits in an int8_t.
        position.ply_state[1].fifty_move_clock = static_cast<int8_t>(i);
        commit_move();
    }
    // With the first commit there are 111 in all. The history index stops at its last slot, 102,
    // while the half-move count goes on.
    EXPECT_EQ(game.history_last, HISTORY_SIZE - 1);
    EXPECT_EQ(game.halfmoves_played, 111);
}

TEST_F(PositionTest, LongTextIsCutAndTerminated) {
    std::string text(1000, 'p');
    set_position_text(text.c_str());
    load_position();
    EXPECT_EQ(std::strlen(position.last_position_text), static_cast<size_t>(POSITION_TEXT_SIZE - 1));
    // Eight is below the list limit of eleven, so the edge of the rank stops the pawns here, not a
    // full list.
    EXPECT_EQ(position.piece_list[BLACK_PAWNS].count, 8);  // one rank: the rest falls beyond h8
}

TEST_F(PositionTest, DeveloperSetUpUsesTheEnginesKeyTables) {
    // The entries are read before the call, since reading them afterwards would compare the tables
    // with themselves.
    uint32_t engine_first = key_table_a[0], engine_last = key_table_b[KEY_TABLE_SIZE - 1];
    prepare_tables_quietly();
    EXPECT_EQ(key_table_a[0], engine_first);
    EXPECT_EQ(key_table_b[KEY_TABLE_SIZE - 1], engine_last);
    EXPECT_EQ(ray_step[70], 10);
}
