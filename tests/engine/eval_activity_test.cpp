// Piece activity and rook placement: the accumulators of the piece walk for
// the worked positions.

#include "eval_fixture.h"

using namespace korvane;

namespace {

class ActivityTest : public EvalTest {
protected:
    static void clear_accumulators() {
        pin_score = cover_score = mobility_score = safe_squares = centre_score = 0;
    }
    // Sets up the position and walks the one slider on `square`.
    static void walk_slider(const char* position, const int8_t* table, int square) {
        set_up(position);
        clear_accumulators();
        slider_activity(table, square);
    }
};

TEST_F(ActivityTest, StartPositionCancelsOut) {
    set_up(ORTHODOX_START);
    phase = 10;
    piece_activity();
    EXPECT_EQ(pin_score, 0);
    EXPECT_EQ(cover_score, 0);
    EXPECT_EQ(mobility_score, 0);
    EXPECT_EQ(safe_squares, 0);
    EXPECT_EQ(centre_score, 0);
    // One side alone: knights reach two safe squares each (+4), bishops,
    // rooks and queen reach nothing (-4 each, five pieces), the rooks stand
    // undefended (-9 each).
    clear_accumulators();
    for (int i = 0; i < 2; ++i) knight_activity(position.piece_list[WHITE_KNIGHTS].squares[i]);
    EXPECT_EQ(mobility_score, 4);
    EXPECT_EQ(safe_squares, 4);
    clear_accumulators();
    for (int i = 0; i < 2; ++i) piece_cover(position.piece_list[WHITE_ROOKS].squares[i]);
    piece_cover(position.piece_list[WHITE_QUEENS].squares[0]);
    EXPECT_EQ(cover_score, -18);
}

TEST_F(ActivityTest, BishopBehindOwnPawns) {
    walk_slider("4k3/8/8/8/8/8/1P1P4/2B1K3/w", bishop_directions, square_of(3, 1));
    EXPECT_EQ(mobility_score, -4);
    EXPECT_EQ(pin_score, 0);  // nothing attacks c1: not trapped
    // With a black knight attacking c1 the bishop is trapped without flight.
    walk_slider("4k3/8/8/8/8/3n4/1P1P4/2B1K3/w", bishop_directions, square_of(3, 1));
    EXPECT_EQ(pin_score, -150);
}

TEST_F(ActivityTest, NoXrayThroughOwnPawnOnAFile) {
    walk_slider("r3k3/8/8/8/8/8/P7/R3K3/w", rook_directions, square_of(1, 1));
    EXPECT_EQ(pin_score, 0);
    // Along the rank the rook reaches b1, c1, d1 (3 squares, no pin).
    EXPECT_EQ(mobility_score, 3);
}

TEST_F(ActivityTest, PinOfKnightAgainstRook) {
    struct Case {
        const char* position;
        int32_t pins;
    };
    // Bishop b2, c3 empty, knight d4, e5 empty, rook f6.
    const Case cases[] = {
        {"4k3/8/5r2/8/3n4/8/1B6/4K3/w", 10 + 10 + 5},  // rook undefended
        {"4k3/6p1/5r2/8/3n4/8/1B6/4K3/w", 10},         // rook defended by g7
    };
    for (const Case& c : cases) {
        walk_slider(c.position, bishop_directions, square_of(2, 2));
        EXPECT_EQ(pin_score, c.pins) << c.position;
    }
    // The capture on d4 and c3 on that ray; a1, c1 and a3 on the others.
    EXPECT_EQ(mobility_score, 2 + 3);
}

// Black bishop g7 through the white pawn e5 onto the piece on c3, the only
// white piece on that line (weight 3 behind a pawn): the king (3 times 3 for
// its worth over the bishop, 3 + 7 undefended) or a knight that stands third
// in its list (3 + 4 undefended).  The walk must find the piece behind
// wherever it is kept.
TEST_F(ActivityTest, PinOntoTheOnlyPieceBehind) {
    struct Case {
        const char* position;
        int32_t pins;
    };
    const Case cases[] = {
        {"4k3/6b1/8/4P3/8/2K5/8/8/b", -(9 + 10)},
        {"4k3/6b1/8/4P3/8/2N5/7N/4K2N/b", -7},
    };
    for (const Case& c : cases) {
        walk_slider(c.position, bishop_directions, square_of(7, 7));
        EXPECT_EQ(pin_score, c.pins) << c.position;
    }
}

// Squares attacked by an enemy knight and defended: not safe for a bishop,
// but a flight for it (the knight counts as worth a bishop); neither for a
// rook.  Each slider stands attacked and undefended, and its only empty
// squares are two such squares.
TEST_F(ActivityTest, KnightAttackedSquaresAreFlightsForBishopsOnly) {
    struct Case {
        const char* position;
        const int8_t* table;
        int square;
        int32_t pins;
    };
    const Case cases[] = {
        // Bishop a1 under the h1 rook; b2 and c3 attacked by the a4 knight.
        {"6k1/8/8/8/n2P4/7K/8/B6r/w", bishop_directions, square_of(1, 1), 0},
        // Rook a1 under the h8 bishop; b1 and c1 attacked by the a3 and d3 knights.
        {"7b/8/7k/8/8/n2n4/P7/R2K4/w", rook_directions, square_of(1, 1), -150},
    };
    for (const Case& c : cases) {
        walk_slider(c.position, c.table, c.square);
        EXPECT_EQ(mobility_score, 2) << c.position;
        EXPECT_EQ(safe_squares, 0) << c.position;
        EXPECT_EQ(pin_score, c.pins) << c.position;
    }
    // The same squares for the black pieces in the mirrored positions.
    const Case mirrored[] = {
        {"b6R/8/7k/N2p4/8/8/8/6K1/b", bishop_directions, square_of(1, 8), 0},
        {"r2k4/p7/N2N4/8/8/7K/8/7B/b", rook_directions, square_of(1, 8), 150},
    };
    for (const Case& c : mirrored) {
        walk_slider(c.position, c.table, c.square);
        EXPECT_EQ(mobility_score, -2) << c.position;
        EXPECT_EQ(safe_squares, 0) << c.position;
        EXPECT_EQ(pin_score, c.pins) << c.position;
    }
}

TEST_F(ActivityTest, TrappedKnight) {
    // White knight a3, attacked by the b4 pawn, undefended; its targets b1,
    // c2 and c4 are covered by black pawns and b5 holds one.
    set_up("4k3/8/2p5/1p1p4/1p6/N2p4/p7/4K3/w");
    clear_accumulators();
    knight_activity(square_of(1, 3));
    EXPECT_EQ(pin_score, -150);
}

TEST_F(ActivityTest, QueenCorrection) {
    struct Case {
        const char* position;
        int game_phase;
        int32_t mobility;
    };
    // A queen on d4 with the kings off its lines reaches 27 squares; on a1
    // behind its pawns it reaches b1..e1 only.
    const Case cases[] = {
        {"8/7k/8/8/3Q4/8/8/1K6/w", 10, 27 - (20 - 10) * 27 / 30},
        {"8/7k/8/8/3Q4/8/8/1K6/w", 0, 27 - 20 * 27 / 30},
        {"7k/8/8/8/8/8/PP6/Q4K2/w", 10, 4},
    };
    for (const Case& c : cases) {
        set_up(c.position);
        phase = c.game_phase;
        piece_activity();
        EXPECT_EQ(mobility_score, c.mobility) << c.position << " phase " << c.game_phase;
    }
}

TEST_F(ActivityTest, RookPlacement) {
    struct Case {
        const char* position;
        int32_t term;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R/w", 0},        // the king stands between them
        {"4k3/8/8/8/8/8/4K3/R6R/w", 25},       // connected on the first rank
        {"4k3/8/8/8/8/R7/8/R3K3/w", 25},       // doubled on the a-file
        {"4k3/R6R/8/8/8/8/8/4K3/w", 50},       // seventh rank, king on the eighth
        {"8/R6R/4k3/8/8/8/8/4K3/w", 25},       // seventh rank, king not on the eighth
        {"4k3/8/8/8/8/R6R/8/4K3/w", 10},       // connected on the third rank
        {"4k3/8/8/8/8/R6R/1P4P1/4K3/w", 0},    // both protected by pawns
        {"r6r/4k3/8/8/8/8/8/4K3/w", -25},
        {"4k3/8/8/8/8/8/r6r/6K1/w", -50},
    };
    for (const Case& c : cases) {
        set_up(c.position);
        EXPECT_EQ(rook_placement(), c.term) << c.position;
    }
}

}  // namespace
