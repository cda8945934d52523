// Opening patterns and the home-piece count that scales them.

#include <string>

#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/search/search.h"
#include "eval_fixture.h"
#include "position_text.h"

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

// The sum read from the men's sets against the board read square by square,
// in positions where one pattern stands for White and not for Black, and in
// their mirrored twins (where it stands for Black alone), so that a wrong
// square in a pattern's masks, or in the mirroring of Black's men, shows.
// The patterns are colour-blind: a twin's sum is the negated sum.
TEST_F(OpeningTest, PatternsBySetsMatchTheSquaresWhereEachStands) {
    const char* const positions[] = {
        "rnbqkbnr/pppppppp/8/8/7N/8/PPPPPPPP/RNBQKB1R/w",          // knight on the rim
        "rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR/w",         // c1 bishop shut in by e3 and b2
        "rnbqkbnr/pppppppp/8/8/8/3P4/PPP1PPPP/RNBQKBNR/w",         // f1 bishop shut in by d3 and g2
        "rnbqkbnr/pppppppp/8/8/4P3/5NP1/PPPP1PBP/RNBQK2R/w",       // fianchetto on g2, diagonal blocked on e4
        "rnbqkbnr/pppppppp/8/8/8/1PP5/PB1PPPPP/RN1QKBNR/w",        // fianchetto on b2, diagonal blocked on c3
        "rnbqkbnr/ppp1pppp/8/8/3p4/1P6/PB1PPPPP/RN1QKBNR/w",       // ... and by an enemy pawn on d4
        "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR/w",         // f1 bishop behind g2 with e2 taken
        "rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR/w",         // c1 bishop behind b2 with d2 taken
        "rnbqkbnr/pppppppp/8/8/8/4P3/PPPB1PPP/RN1QKBNR/w",         // e3 pawn before a d2 bishop
        "rnbqkbnr/pppppppp/8/8/8/2P5/PP1PPPPP/RNBQKBNR/w",         // c3 pawn before the b1 knight
        "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR/w",         // f3 pawn before the g1 knight
        "rnbqkbnr/pppppppp/8/8/8/4N3/PPPPPPPP/R1BQKBNR/w",         // e2 pawn blocked
        "rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR/w",         // d2 pawn blocked
        "rnbqkbnr/ppp1pppp/8/3p4/3P4/2N5/PPP1PPPP/R1BQKBNR/w",     // c2 pawn held back behind c3
        "rnbqkbnr/pppppppp/8/8/2PPP3/8/PP3PPP/RNBQKBNR/w",         // broad centre
        "rnbq1rk1/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1R1K/w",           // king walled in on h1
        "rnbq1rk1/pppppppp/8/8/8/6P1/PPPPPP1P/RNBQ1R1K/w",         // ... with the g-pawn on g3
        "rnbqkbnr/pppppppp/8/8/8/1P6/P1PPPPPP/K1R5/w",             // king walled in on a1
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1KNR/w",           // king on f1 before the h1 rook
        "rnbqkbnr/pppppppp/8/8/8/P6P/1PPPPPP1/RNBQKBNR/w",         // corner rooks shut in behind a3 and h3
        "rnbqkbnr/pppppppp/8/8/P6P/8/1PPPPPP1/RNBQKBNR/w",         // wing pawns out with the king on e1
        "rn1qk1nr/pppppppp/8/8/1b6/8/PPPPPPPP/RNBQKBNR/w",         // enemy bishop on b4, c3 free
        "rnbqk1nr/pppp1ppp/8/4p3/1b6/2N5/PPPPPPPP/R1BQKBNR/w",     // ... and a knight on c3
        "rnbqkbnr/pppppppp/8/8/2B5/4P3/PPPP1PPP/RNBQK1NR/w",       // bishop on c4 against the king
        "rnbqkbnr/pppppppp/8/8/4P3/1B6/PPPP1PPP/RNBQK1NR/w",       // ... on b3
        "rnbqkbnr/pppppppp/8/8/8/PP6/B1PPPPPP/RN1QKBNR/w",         // ... on a2
        "2kr1bnr/pppppppp/8/8/2B5/4P3/PPPP1PPP/RNBQK1NR/w",        // ... the king gone long
        "rnbq1rk1/pppp1ppp/5n2/2b1p1B1/8/3P4/PPP1PPPP/RN1QKBNR/w", // f6 knight pinned to the d8 queen
        "rnb1kb1r/ppppqppp/5n2/8/7B/3P4/PPP1PPPP/RN1QKBNR/w",      // ... to the e7 queen, from h4
        "r1b1kbnr/ppp1pppp/2n2q2/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR/w", // c6 knight pinned to the e8 king
        "r1b1kbnr/pppqpppp/2n5/8/B7/4P3/PPPP1PPP/RNBQK1NR/w",      // ... to the d7 queen, from a4
        "rnbqkbnr/pppppppp/8/8/4P3/5P2/PPPP2PP/RNBQKBNR/w",        // f-pawn moved, centre sound (f3, e4)
        "rnbqkbnr/pppppppp/8/8/5P2/4P3/PPPP2PP/RNBQKBNR/w",        // ... (f4, e3)
        "rnbqkbnr/pppp1ppp/8/4P3/5P2/8/PPPP2PP/RNBQKBNR/w",        // ... (f4, e5)
        "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR/w",         // ... centre not sound
        "rnbqkbnr/pppppppp/8/8/6P1/8/PPPPPP1P/RNBQKBNR/w",         // g-pawn moved, castling long still sound
        "rnbqkbnr/pppppppp/8/8/6P1/1PP5/P2PPP1P/RNBQKBNR/w",       // ... with the b- and c-pawns one step on
        "rnbqkbnr/pppppppp/8/8/6P1/8/PPPPPP1P/1NBQKBNR/w",         // ... no longer castling long
    };
    // Loading a position takes away the rights its men no longer allow; each
    // case starts from all four.
    for (const char* position : positions) {
        reset_castling_rights();
        set_up(position);
        const int32_t sum = opening_pattern_sum_by_squares();
        EXPECT_EQ(opening_pattern_sum(), sum) << position;
        const std::string twin = mirrored(position);
        reset_castling_rights();
        set_up(twin.c_str());
        EXPECT_EQ(opening_pattern_sum_by_squares(), -sum) << twin;
        EXPECT_EQ(opening_pattern_sum(), -sum) << twin;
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
