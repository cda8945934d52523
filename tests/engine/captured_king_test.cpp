// A loaded position in which the side not to move stands in a pawn's check:
// a pawn never marks such a position illegal, so the king can be taken.
// After that, the side whose king is gone must build its map from its own
// men only, and the evaluation must read nothing outside its tables.
#include "engine/board/makemove.h"
#include "engine/rules/attacks.h"
#include "engine/search/search.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

using CapturedKingTest = EvalTest;

TEST_F(CapturedKingTest, MapsKeepTheirColourAfterTheKingIsTaken) {
    // White: Ka7, Pc7; Black: Kb8, in check from the pawn, White to move.
    const struct {
        const char* position;
        int from;
        int to;
    } cases[] = {
        {"1k6/K1P5/8/8/8/8/8/8/w", 81, 92},   // the king takes the king
        {"1k6/K1P5/8/8/8/8/8/8/w", 83, 111},  // the pawn takes it, promoting on b8
        {"8/8/8/8/8/8/k1p5/1K6/b", 31, 22},   // the same with colours exchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        set_up(c.position);
        ASSERT_EQ(check.king_capture_flag, 0);  // the pawn's check marks nothing
        korvane::search.prepare_root_list();
        bool listed = false;
        for (int i = 0; i < korvane::search.ply[0].move_count; ++i)
            listed = listed || (move_from[0][i] == c.from && (move_to[0][i] & 0xff) == c.to);
        ASSERT_TRUE(listed);
        korvane::search.play_move(c.from, c.to);
        build_attack_maps();
        for (int square = 21; square <= 98; ++square) {
            if (!is_board_square(square)) continue;
            EXPECT_GE(white_attacks[square], PAWN) << square;
            EXPECT_LE(black_attacks[square], -PAWN) << square;
        }
        game.home_piece_count = count_home_pieces();
        korvane::search.evaluate();  // under the sanitizers: no read outside the piece values
        korvane::search.take_back_move(c.from, c.to);
    }
}

}  // namespace
