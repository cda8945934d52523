// The evaluation driver: the chain of running totals, the cannot-win caps,
// king placement, endgame corrections, the cache and the experiments.

#include <cstdlib>

#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/search/search.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

class DriverTest : public EvalTest {
protected:
    // Moves the position's per-ply records to `ply`, as if the search had
    // reached it there.
    static void at_ply(int ply) {
        position.white_material[ply] = position.white_material[0];
        position.black_material[ply] = position.black_material[0];
        position.ply_state[ply] = position.ply_state[0];
        position.current_ply = static_cast<int8_t>(ply);
        position.parent_ply = static_cast<int8_t>(ply - 1);
    }
    static int32_t material() { return position.white_material[position.current_ply] - position.black_material[position.current_ply]; }
    // Only the king-placement term left in its step: the king term is then
    // the endgame corrections alone.
    static void endgame_corrections_only() {
        settings.king_in_centre = 0;
        settings.king_in_corner = 0;
    }
};

TEST_F(DriverTest, StartPosition) {
    set_up(ORTHODOX_START);
    EXPECT_EQ(korvane::search.evaluate(), 0);
    EXPECT_EQ(phase, 10);
    for (int term = 0; term < EVAL_TERM_COUNT; ++term)
        EXPECT_EQ(contribution(term), 0) << eval_term_label[term];
}

TEST_F(DriverTest, TotalsAreKeptInOrder) {
    // A lopsided middlegame: every total is the previous one plus its term,
    // and the value returned is the last total (no cap applies).
    set_up("r1bq1rk1/pp3ppp/2n1pn2/3p4/1bPP4/2N1PN2/PP1B1PPP/R2QKB1R/w");
    game.home_piece_count = 5;
    const int32_t value = korvane::search.evaluate();
    EXPECT_EQ(eval_total[TERM_MATERIAL], material());
    EXPECT_EQ(value, eval_total[TERM_KING]);
    EXPECT_EQ(contribution(TERM_SHELTER),
              phase * (2 + 2 * settings.king_safety_weight) * king_shelter_score() / 160);
    EXPECT_EQ(contribution(TERM_OPENING), opening_term());
    EXPECT_EQ(contribution(TERM_MOBILITY), (mobility_score + safe_squares / 2) * settings.mobility_weight / 8);
    EXPECT_EQ(contribution(TERM_CENTRE), settings.centre_weight * centre_score * phase / 80);
    EXPECT_EQ(contribution(TERM_ROOKS), rook_placement());
}

TEST_F(DriverTest, CannotWinCaps) {
    struct Case {
        const char* position;
        int ply;
        bool capped;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2K1N1/w", 3, false},  // two knights, early in the search
        {"4k3/8/8/8/8/8/8/1N2K1N1/w", 4, true},   // two knights from ply 4 on
        {"4k3/8/8/8/8/8/8/2B1KB2/w", 0, false},   // bishops on both colours
        {"4k3/8/8/8/8/8/1B6/2B1K3/w", 0, true},   // both bishops on dark squares
        {"4k3/8/8/8/8/8/8/1N2KB2/w", 0, false},   // knight and bishop
        {"4k3/8/8/8/8/8/8/4KB2/w", 0, true},      // a lone bishop
    };
    for (const Case& c : cases) {
        set_up(c.position);
        at_ply(c.ply);
        settings.draw_score = 7;
        const int32_t value = korvane::search.evaluate();
        EXPECT_EQ(value == 7, c.capped) << c.position << " at ply " << c.ply << ": " << value;
        EXPECT_EQ(white_cannot_win != 0, c.capped) << c.position;
    }
    // Bishop against bishop: neither side can win, whatever the terms say.
    set_up("4kb2/8/8/8/8/8/8/2B1K3/w");
    settings.draw_score = -3;
    EXPECT_EQ(korvane::search.evaluate(), -3);
    EXPECT_TRUE(white_cannot_win && black_cannot_win);
}

TEST_F(DriverTest, EndgameCorrections) {
    struct Case {
        const char* position;
        int32_t corrections;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2KB2/w", 125 - 250},                   // knight and bishop mate
        {"4k3/8/8/8/8/8/8/R3K3/w", 125},                            // rook against bare king
        {"4kn2/8/8/8/8/8/8/R3K3/w", -200},                          // rook against knight
        {"4kr2/8/8/8/8/8/8/R2BK3/w", 125 - 200},                    // rook and bishop against rook
        {"4kr2/8/8/8/8/8/8/3BK3/b", 200},                           // colours exchanged: rook against bishop
        {"4k3/ppp5/8/8/8/8/PPPP4/4K3/w", 70},                       // pawn ending, 4 against 3
        {"4k3/pppp4/8/8/8/8/PPPP4/4K3/w", 0},                       // 4 against 4
        {"4k3/pppp4/8/8/8/8/PPPP4/3NK3/w", 0},                      // a knight: no pawn-ending rule
    };
    endgame_corrections_only();
    for (const Case& c : cases) {
        set_up(c.position);
        korvane::search.evaluate();
        EXPECT_EQ(contribution(TERM_KING), c.corrections) << c.position;
    }
}

TEST_F(DriverTest, KingInCentre) {
    settings.king_in_corner = 0;
    // Full material, phase 10: a king on a1 gains 36 over one on e4.
    set_up("rnbqkbnr/pppppppp/8/8/8/R7/PPPPPPPP/KNBQ1BNR/w");
    korvane::search.evaluate();
    ASSERT_EQ(phase, 10);
    const int32_t corner = contribution(TERM_KING);
    set_up("rnbqkbnr/pppppppp/8/8/4K3/R7/PPPPPPPP/1NBQ1BNR/w");
    korvane::search.evaluate();
    EXPECT_EQ(corner - contribution(TERM_KING), 36);
}

// Each coordinate's share d * k * m / 100 is truncated on its own, with m set
// by the phase (3 up to phase 3, then 7 - phase) and k the setting; the
// weight changes from one evaluation to the next here, and back.  With the
// white king on b2 (d = 2 for file and rank) and the black king on h8 (d = 3)
// the term is 2 * (3km / 100) - 2 * (2km / 100).
TEST_F(DriverTest, KingInCentreFollowsTheWeightAndThePhase) {
    struct Case {
        const char* position;
        int32_t king_in_centre;
        int32_t phase;
        int32_t term;
    };
    const char* pawns_only = "7k/pppp4/8/8/8/PPPP4/1K6/8/w";
    const char* full_pieces = "rnbqrbnk/ppppppp1/8/8/8/8/PKPPPPPP/RNBQRBN1/w";
    const Case cases[] = {
        {pawns_only, 50, 0, 2 * 4 - 2 * 3},      // km = 150
        {pawns_only, 90, 0, 2 * 8 - 2 * 5},      // km = 270
        {full_pieces, 90, 9, 2 * -5 - 2 * -3},   // km = -180
        {pawns_only, 50, 0, 2 * 4 - 2 * 3},      // km = 150 again
        {full_pieces, 50, 9, 2 * -3 - 2 * -2},   // km = -100
    };
    settings.king_in_corner = 0;
    for (const Case& c : cases) {
        settings.king_in_centre = c.king_in_centre;
        set_up(c.position);
        korvane::search.evaluate();
        ASSERT_EQ(phase, c.phase) << c.position;
        EXPECT_EQ(contribution(TERM_KING), c.term) << c.position << " " << c.king_in_centre;
    }
}

// Pieces near the enemy king: weight x (8 - files and ranks apart) for the
// first queen and the first two bishops, rooks and knights of each list
// (knights not in nightrider chess); at weight 8 the term is that sum.
TEST_F(DriverTest, PiecesNearTheEnemyKing) {
    struct Case {
        const char* position;
        bool nightrider;
        int32_t term;
    };
    const Case cases[] = {
        {"4k3/8/4Q3/8/8/8/8/4K3/w", false, 3 * 6},
        {"4k3/8/3Q1Q2/8/8/8/8/4K3/w", false, 3 * 5},                 // the first queen only
        {"4k3/8/3N1N2/4N3/8/8/8/4K3/w", false, 2 * 4 * 5},           // two of three knights
        {"4k3/8/3N1N2/4N3/8/8/8/4K3/w", true, 0},                    // nightriders do not count
        {"4k3/8/8/8/8/8/2B1B3/R3K2R/w", false, 0 + 1 * 2 - 2 * 3 - 2 * 2},  // far pieces count negative
        {"4k3/8/8/8/8/4r3/8/4K3/w", false, -2 * 6},                  // a black rook near the white king
        {"4k3/8/8/8/4b3/3b1b2/8/4K3/w", false, -2 * 1 * 5},          // two of three black bishops
    };
    settings.pieces_near_enemy_king = 8;
    for (const Case& c : cases) {
        settings.variant_nightrider = c.nightrider ? 1 : 0;
        set_up(c.position);
        korvane::search.evaluate();
        EXPECT_EQ(contribution(TERM_NEAR_KING), c.term) << c.position << (c.nightrider ? " nightrider" : "");
    }
    settings.variant_nightrider = 0;
}

TEST_F(DriverTest, KingInCornerDrivesTheWeakerKingToH8) {
    struct Case {
        const char* position;
        int32_t corner;  // the corner part alone
    };
    const Case cases[] = {
        // White a rook up, white king e1: 3 (f^2 + r^2) of the black king
        // minus 4 x the distance of the kings.
        {"8/8/8/8/8/8/8/k3K2R/w", 3 * (1 + 1) - 4 * 4},
        {"7k/8/8/8/8/8/8/R3K3/w", 3 * (64 + 64) - 4 * (3 + 7)},
        {"8/8/8/3k4/8/8/8/4K2R/w", 3 * (16 + 25) - 4 * (1 + 4)},
        // Black a rook up: the white king is driven to h8 as well.
        {"4k2r/8/8/8/8/8/8/K7/w", -3 * (1 + 1) + 4 * (4 + 7)},
        {"4k2r/7K/8/8/8/8/8/8/w", -3 * (64 + 49) + 4 * (3 + 1)},
    };
    settings.king_in_centre = 0;
    for (const Case& c : cases) {
        set_up(c.position);
        korvane::search.evaluate();
        const int32_t lone_rook = material() > 0 ? 125 : -125;
        EXPECT_EQ(contribution(TERM_KING) - lone_rook, c.corner) << c.position;
    }
}

TEST_F(DriverTest, MaterialOnlyAndExpectedLoss) {
    set_up("4k3/8/8/8/8/8/8/R3K3/w");
    at_ply(1);
    settings.full_evaluation = 0;
    EXPECT_EQ(korvane::search.evaluate(), material());
    // At the depth limit the risk of the move that led here is added.
    korvane::search.depth_limit = 1;
    korvane::search.ply[0].move_index = 5;
    korvane::search.ply[0].expected_loss[5] = -120;
    korvane::search.node_count += 1;
    EXPECT_EQ(korvane::search.evaluate(), material() - 120);
    // Material only still respects the caps.
    set_up("4k3/8/8/8/8/8/8/2B1K3/w");
    settings.draw_score = 0;
    EXPECT_EQ(korvane::search.evaluate(), 0);
    // The material-only mark of the ply (magic number 2).
    settings.full_evaluation = 1;
    set_up("4k3/8/8/8/8/8/8/R3K3/w");
    at_ply(2);
    settings.magic_number = 2;
    korvane::search.ply[2].material_only_mark = 1;
    EXPECT_EQ(korvane::search.evaluate(), material());
    korvane::search.ply[2].material_only_mark = 0;
    EXPECT_NE(korvane::search.evaluate(), material());
}

TEST_F(DriverTest, RepeatedCallsAndTheCacheExperiment) {
    set_up("4k3/8/8/8/4P3/8/8/4K3/w");
    const int32_t value = korvane::search.evaluate();
    const double repeats = repeated_evaluations;
    EXPECT_EQ(korvane::search.evaluate(), value);
    EXPECT_EQ(repeated_evaluations, repeats + 1);
    // With magic number 9 a second call at the same node returns the stored
    // value even though the weights changed.
    settings.magic_number = 9;
    settings.pawn_structure_weight = 0;
    EXPECT_EQ(korvane::search.evaluate(), value);
    korvane::search.node_count += 1;
    EXPECT_NE(korvane::search.evaluate(), value);
}

TEST_F(DriverTest, LazyPawnTerm) {
    set_up("4k3/8/8/8/4P3/8/8/4K3/w");
    at_ply(1);
    settings.magic_number = 4;
    lazy_margin = 100;
    korvane::search.ply[0].value = -10000;  // White already far above the parent's bound
    korvane::search.evaluate();
    EXPECT_EQ(contribution(TERM_PAWNS), 0);
    korvane::search.ply[0].value = 10000;
    korvane::search.node_count += 1;
    korvane::search.evaluate();
    EXPECT_EQ(contribution(TERM_PAWNS), 95);
}

TEST_F(DriverTest, WeightsComeFromTheSettings) {
    // White keeps the bishop pair.
    set_up("r2q1rk1/pp3ppp/2n1pn2/3p4/1bPP4/2N1PN2/PP1B1PPP/R2QKB1R/w");
    game.home_piece_count = 8;
    korvane::search.evaluate();
    int32_t before[EVAL_TERM_COUNT];
    for (int term = 0; term < EVAL_TERM_COUNT; ++term) before[term] = contribution(term);
    ASSERT_NE(before[TERM_MOBILITY], 0);
    ASSERT_NE(before[TERM_PAWNS], 0);
    ASSERT_NE(before[TERM_BISHOP_PAIR], 0);
    output_capture_begin();
    apply_setting("mobility_weight", "0");
    apply_setting("pawn_structure_weight", "0");
    apply_setting("bishop_pair", "80");
    apply_setting("open_weight", "6");
    output_capture_end();
    korvane::search.node_count += 1;
    korvane::search.evaluate();
    EXPECT_EQ(contribution(TERM_MOBILITY), 0);
    EXPECT_EQ(contribution(TERM_PAWNS), 0);
    const int pawns = position.piece_list[WHITE_PAWNS].count + position.piece_list[BLACK_PAWNS].count;
    EXPECT_EQ(before[TERM_BISHOP_PAIR], (13 - std::abs(10 - pawns)) * 40 / 13);
    EXPECT_EQ(contribution(TERM_BISHOP_PAIR), (13 - std::abs(10 - pawns)) * 80 / 13);
    EXPECT_EQ(contribution(TERM_OPENING), opening_pattern_sum() * game.home_piece_count * 6 / 64);
    EXPECT_EQ(contribution(TERM_CENTRE), before[TERM_CENTRE]);
}

}  // namespace
