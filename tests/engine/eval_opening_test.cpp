// Opening patterns and the home-piece count that scales them.

#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/search/search.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

using OpeningTest = EvalTest;

TEST_F(OpeningTest, StartPositionAndFirstMove) {
    set_up(ORTHODOX_START);
    EXPECT_EQ(game.home_piece_count, 8);
    EXPECT_EQ(opening_pattern_sum(), 0);
    set_up("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/b");
    EXPECT_EQ(opening_pattern_sum(), 48);
    EXPECT_EQ(opening_term(), 48 * 8 * 3 / 64);
    EXPECT_EQ(opening_term(), 18);
}

TEST_F(OpeningTest, PatternsAgainstTheStartPosition) {
    struct Case {
        const char* position;
        int32_t sum;
    };
    const Case cases[] = {
        // Knights on a3 and h3 cost 25 once; both left home (+33, +23) and
        // the corner rooks no longer stand beside a man (+2, +2).
        {"rnbqkbnr/pppppppp/8/8/8/N6N/PPPPPPPP/R1BQKB1R/w", -25 + 33 + 23 + 2 + 2},
        // King on g1, the rook still on h1: f1 and g1 free of their pieces
        // (+17, +33), the f1 bishop no longer blocked (+30), the rook shut in (-32).
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ2KR/w", 17 + 33 + 30 - 32},
        // The rook moved to f1 as after castling (and h1 left, +2).
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1/w", 17 + 33 + 30 + 2},
        // A bishop shut in behind its pawns, and the mirror image: P e3, B c1, P b2 against p e6, b c8, p b7.
        {"rnbqkbnr/pppp1ppp/4p3/8/8/4P3/PPPP1PPP/RNBQKBNR/w", 0},
        {"rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR/w", -20 + 10 + 30 - 2},
    };
    for (const Case& c : cases) {
        set_up(c.position);
        EXPECT_EQ(opening_pattern_sum(), c.sum) << c.position;
    }
}

TEST_F(OpeningTest, ScaledByHomePieces) {
    set_up("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/b");
    game.home_piece_count = 3;
    EXPECT_EQ(opening_term(), 48 * 3 * 3 / 64);
    // Below three home pieces the driver leaves the term out.
    korvane::search.evaluate();
    EXPECT_EQ(contribution(TERM_OPENING), 6);
    game.home_piece_count = 2;
    korvane::search.evaluate();
    EXPECT_EQ(contribution(TERM_OPENING), 0);
}

TEST_F(OpeningTest, HomePieceCount) {
    struct Case {
        const char* position;
        int8_t variant;
        int32_t count;
    };
    const Case cases[] = {
        {ORTHODOX_START, ORTHODOX, 8},
        {"r1bqk1nr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", ORTHODOX, 6},
        {"rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", ORTHODOX, 6},  // king and queen swapped
        // Shuffled back rank: every black rook, knight, bishop or queen counts.
        {"rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", FISCHERANDOM, 7},
        {"bnrkqrnb/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", NOCASTLE, 7},
        {"4k3/8/8/8/8/8/8/RNBQKBNR/w", ORTHODOX, 1},
    };
    for (const Case& c : cases) {
        variant_number = c.variant;
        set_up(c.position);
        EXPECT_EQ(count_home_pieces(), c.count) << c.position;
    }
}

}  // namespace
