// Board display, draws by rule, variant ends and the new-game procedure.
#include <cstdio>
#include <string>

#include "engine/board/random.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/rules/game_end.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

// Both helpers stand in for the command loop. captured lets one string comparison cover a test's
// answer and all that it prints, while commit_position builds up a game history from position
// texts without generating any moves.
class GameTest : public EngineTest {
protected:
    // The result goes before the colon, the printed text after it. "0:" thus means that the test
    // returned 0 and printed nothing, and "1:" that it ended the game silently.
    static std::string captured(int (*test)()) {
        output_capture_begin();
        int result = test();
        std::string text = output_capture_end();
        return std::to_string(result) + ":" + text;
    }
    // Plays a committed "move" that leads to `text`, as the command loop
    // does once a move has been made at ply 1.
    static void commit_position(const char* text) {
        // The clock, the history keys and the count of half-moves are copied before load and put
        // back after it. The game's record therefore runs on across the set-up, which the
        // repetition test depends on.
        PlyState saved = position.ply_state[0];
        int32_t history = game.history_last;
        uint32_t keys_a[HISTORY_SIZE], keys_b[HISTORY_SIZE];
        // history_last is the index of the newest entry, not a count, so both copying loops
        // include it.
        for (int i = 0; i <= history; ++i) keys_a[i] = game.history_key_a[i], keys_b[i] = game.history_key_b[i];
        int32_t played = game.halfmoves_played;
        load(text);
        for (int i = 0; i <= history; ++i) game.history_key_a[i] = keys_a[i], game.history_key_b[i] = keys_b[i];
        game.history_last = history;
        // load sets up ply 0, but commit_move is called with the move already made, at ply 1.
        // State and material are therefore copied up one ply first.
        position.ply_state[1] = position.ply_state[0];
        // The clock goes on from the position before, as after a move that is neither a capture
        // nor a pawn move. It must stay within int8_t.
        position.ply_state[1].fifty_move_clock = static_cast<int8_t>(saved.fifty_move_clock + 1);
        position.white_material[1] = position.white_material[0];
        position.black_material[1] = position.black_material[0];
        game.halfmoves_played = played;
        position.current_ply = 1;
        commit_move();
    }
};

}  // namespace

TEST_F(GameTest, StartPositionDiagram) {
    // The rights are set before load, yet the diagram expects a plus sign for all four, so load
    // must leave these flags as they are.
    position.ply_state[0].castle_white_short = position.ply_state[0].castle_white_long = 1;
    position.ply_state[0].castle_black_short = position.ply_state[0].castle_black_long = 1;
    load(ORTHODOX_START);
    output_capture_begin();
    print_board();
    std::string text = output_capture_end();
    // Each rank is indented by 29 spaces, then takes two characters a square. An empty dark square
    // shows a star and an empty light one a blank: a5 is dark, so that rank begins with a star,
    // while the rank of a6 begins with a blank.
    const std::string pad(29, ' ');
    std::string expected =
        "\n white 0-0 & 0-0-0: +   +      black 0-0 & 0-0-0: +   +    e.p. :  no"
        "\n     white to move "
        "\n" + pad + " r n b q k b n r"
        "\n" + pad + " p p p p p p p p"
        "\n" + pad + "   *   *   *   *"
        "\n" + pad + " *   *   *   *  "
        "\n" + pad + "   *   *   *   *"
        "\n" + pad + " *   *   *   *  "
        "\n" + pad + " P P P P P P P P"
        "\n" + pad + " R N B Q K B N R";
    EXPECT_EQ(text, expected);
}

TEST_F(GameTest, DiagramOfVariantsEnPassantAndXboard) {
    settings.variant_knightmate = 1;
    // Capturing starts before select_variant, so its output lands in the same text as the diagram.
    // The checks below therefore search for pieces of text instead of comparing the whole.
    output_capture_begin();
    select_variant();
    load("rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/b");
    // Squares are numbered (rank + 1) * 10 + file, so 45 is file 5 on rank 3, shown as e3.
    position.ply_state[0].ep_square = 45;
    print_board();
    std::string text = output_capture_end();
    EXPECT_NE(text.find(" e.p. : e3"), std::string::npos);
    EXPECT_NE(text.find("black to move"), std::string::npos);
    EXPECT_NE(text.find(" R M B Q U B M R"), std::string::npos);
    EXPECT_NE(text.find(" r m b q u b m r"), std::string::npos);
    EXPECT_NE(text.find(" P P P P"), std::string::npos);
    session.xboard_mode = 1;
    output_capture_begin();
    print_board();
    EXPECT_EQ(output_capture_end(), "");
}

TEST_F(GameTest, InsufficientMaterial) {
    struct Case {
        const char* position;
        int draw;
    };
    // A draw needs one bare king against at most a single knight or bishops that all stand on one
    // square colour. The colour follows from file + rank: e2 and f1 both give 7 and are light,
    // while c1 gives 4 and is dark, so c1 with f1 can still win.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4KN2/w", 1},   // king and knight
        {"4k3/8/8/8/8/8/8/2B1KB2/w", 0}, // bishops on both colours
        {"4k3/8/8/8/8/8/4B3/4KB2/w", 1}, // two bishops on light squares
        {"4k3/8/8/8/8/8/8/4KBN1/w", 0},  // bishop and knight
        {"4k3/8/8/8/8/8/8/4KNN1/w", 0},  // two knights
        {"4k3/8/8/8/8/8/4P3/4K3/w", 0},  // a pawn
        {"4kn2/8/8/8/8/8/8/4K3/w", 1},   // black's lone knight
        {"4k3/8/8/8/8/8/8/4K3/w", 1},    // bare kings
        {"4k3/p7/8/8/8/8/8/4KN2/w", 0},  // black is not bare
    };
    for (const Case& c : cases) {
        load(c.position);
        EXPECT_EQ(insufficient_material(), c.draw) << c.position;
    }
    // The loop ends on a position that is no draw, so the lone knight is set up again for the
    // printed message and for the variant check after it.
    load("4k3/8/8/8/8/8/8/4KN2/w");
    EXPECT_EQ(captured(rules_draw_test), "1:\ndraw by insuff. mat.\ngame is a draw\n");
    // In a variant the material rule does not apply.
    variant_selected = 1;
    EXPECT_EQ(captured(rules_draw_test), "0:");
}

// Rook and king step away and back, so the cycle a, b, c, d returns to a every four half-moves.
// Position a stands at half-moves 0, 4 and 8, and only the last of these is the third occurrence.
// The side to move is part of each text and fits the order of play.
TEST_F(GameTest, ThreefoldRepetitionCountsTheWholeHistory) {
    const char* a = "4k3/8/8/8/8/8/8/R3K3/w";
    const char* b = "4k3/8/8/8/8/8/8/1R2K3/b";
    const char* c = "3k4/8/8/8/8/8/8/1R2K3/w";
    const char* d = "3k4/8/8/8/8/8/8/R3K3/b";
    load(a);
    for (const char* position : {b, c, d}) commit_position(position);
    commit_position(a);
    EXPECT_EQ(captured(game_end_test), "0:");  // second occurrence
    for (const char* position : {b, c, d}) commit_position(position);
    commit_position(a);
    EXPECT_EQ(captured(game_end_test), "1:\ndraw by 3 x repeat\ngame is a draw\n");
}

TEST_F(GameTest, FiftyMoveRule) {
    // The rook keeps the material rule from applying, so the clock alone decides. It counts
    // half-moves: 99 is one short, 100 is fifty moves by each side.
    load("4k3/8/8/8/8/8/8/R3K3/w");
    position.ply_state[0].fifty_move_clock = 99;
    EXPECT_EQ(captured(rules_draw_test), "0:");
    position.ply_state[0].fifty_move_clock = 100;
    EXPECT_EQ(captured(rules_draw_test), "1:draw by 50 move rule\ngame is a draw\n");
}

TEST_F(GameTest, VariantEndsPrintNothing) {
    variant_selected = 1;
    variant_number = ROOKSQUARE;
    // A white rook on h8 with Black to move ends the game, and so does a black rook on a1 with
    // White to move. A white rook on a1 does not.
    load("4k2R/8/8/8/8/8/8/4K3/b");
    EXPECT_EQ(captured(game_end_test), "1:");
    load("4k3/8/8/8/8/8/8/r3K3/w");
    EXPECT_EQ(captured(game_end_test), "1:");
    load("4k3/8/8/8/8/8/8/R3K3/w");
    EXPECT_EQ(captured(game_end_test), "0:");

    // White's king stays on the board in all three positions. Losing one rook of two changes
    // nothing; the game ends when the last piece of a kind has gone.
    variant_number = EXTINCT;
    extinction_flag = 1;
    load(ORTHODOX_START);
    EXPECT_EQ(captured(game_end_test), "0:");
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1/w");  // white keeps a rook
    EXPECT_EQ(captured(game_end_test), "0:");
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/1NBQKBN1/w");  // white rooks extinct
    EXPECT_EQ(captured(game_end_test), "1:");
}

TEST_F(GameTest, NewGameLoadsTheVariantStartAndGrantsCastling) {
    // With a speed factor in place machine_speed_test prints nothing, so it cannot add to the text
    // that is compared exactly below.
    set_speed_from_duration(1.0);
    load("4k3/8/8/8/8/8/8/4K3/w");
    output_capture_begin();
    new_game();
    std::string text = output_capture_end();
    EXPECT_EQ(text, "\n\nReady for a new game now...\n\n\n");
    EXPECT_EQ(board[SQUARE_E1], KING);
    EXPECT_EQ(position.ply_state[0].castle_white_short + position.ply_state[0].castle_black_long, 2);
    EXPECT_EQ(random_seed, 100);
    EXPECT_EQ(game.start_material, 8120);

    // After setboard the set-up position stays, once.
    load("4k3/8/8/8/8/8/8/4K3/w");
    // The empty a1 shows that new_game did not load the start array over the set-up position. It
    // also clears the flag, so the next call loads a start position again, which the shatranj
    // check below relies on.
    protocol.position_set = 1;
    output_capture_begin();
    new_game();
    output_capture_end();
    EXPECT_EQ(board[SQUARE_A1], EMPTY);
    EXPECT_EQ(protocol.position_set, 0);

    // new_game takes up the changed setting by itself, without a call of select_variant here. The
    // king on d1 tells this start from the orthodox one.
    settings.variant_shatranj = 1;
    output_capture_begin();
    new_game();
    output_capture_end();
    EXPECT_EQ(board[SQUARE_D1], KING);
}

TEST_F(GameTest, NewGameAfterAMateReportsIt) {
    set_speed_from_duration(1.0);
    load(ORTHODOX_START);
    game.halfmoves_played = 12;
    // The loop leaves the root value of the mated side's last search: the
    // message depends on its size only.
    korvane::search.ply[0].value = 30000;
    game.engine_side = BLACK;
    output_capture_begin();
    new_game();
    // No mate stands on the board; the report comes from the stored value and the engine's side.
    // The exact comparison also shows that the usual "Ready for a new game" lines are not printed
    // in this case.
    EXPECT_EQ(output_capture_end(), "\ncomputer mates\n\n");
}

TEST_F(GameTest, SpeedTestRunsOnceAndScalesTheFactor) {
    struct Case {
        double seconds;
        int factor;
    };
    // The factor is 500 / seconds, cut to a whole number: 500 / 0.35 = 1428.57 gives 1428. A
    // duration of zero does not divide by zero but counts as 0.01 seconds, hence 50000.
    for (Case c : {Case{1.0, 500}, Case{0.35, 1428}, Case{2.5, 200}, Case{0.0, 50000}}) {
        set_speed_from_duration(c.seconds);
        EXPECT_EQ(speed_factor, c.factor) << c.seconds;
    }
    set_speed_from_duration(1.0);
    output_capture_begin();
    speed_report();
    EXPECT_EQ(output_capture_end(), "\nPC-timetest: 1.00 \nPC-speedfactor: 500 ");
    // A negative time stands for a failed test. The report prints the bad values first, then the
    // failure message, and leaves the factor of a one-second run, 500, so that later time sums
    // have a usable number.
    speed_test_time = -0.5;
    speed_factor = -1000;
    output_capture_begin();
    speed_report();
    EXPECT_EQ(output_capture_end(),
              "\nPC-timetest:-0.50 \nPC-speedfactor: -1000 \n\n\n\nPC-timetest failed - leave Korvane and restart.\n");
    EXPECT_EQ(speed_factor, 500);
    // With a factor in place the test is not run again.
    load(ORTHODOX_START);
    output_capture_begin();
    machine_speed_test();
    EXPECT_EQ(output_capture_end(), "");
}
