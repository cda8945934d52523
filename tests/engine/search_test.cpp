// The move computation end to end: mates, draws, variants, broken root
// positions, long lists, deep extensions and the time limit.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/board/makemove.h"
#include "engine/config/session.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/shell/bench_positions.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

struct MateCase {
    const char* name;
    const char* position;
    int depth;
    const char* move;
    const char* score_text;
};

class MateTest : public SearchTest, public ::testing::WithParamInterface<MateCase> {};

const MateCase MATES[] = {
    {"BackRankMateInOne", "6k1/5ppp/8/8/8/8/8/R5K1/w", 2, "a1a8", " mate in 1"},
    {"SacrificeThenMateInTwo", "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R/w", 3, "d5f6",
     " mate in 2"},
    {"RookMateInThree", "k7/8/8/3K4/8/8/8/7R/w", 5, "d5c6", " mate in 3"},
    {"BlackMatesInOne", "r5k1/8/8/8/8/8/5PPP/6K1/b", 2, "a8a1", " mate in 1"},
};

}  // namespace

TEST_P(MateTest, FindsTheMateAndPrintsItsDistance) {
    const MateCase& c = GetParam();
    settings.use_hashtables = 1;
    const std::string printed = search(c.position, c.depth);
    EXPECT_EQ(best_move(), c.move);
    EXPECT_TRUE(is_mate_for(position.side_to_move, korvane::search.ply[0].value));
    EXPECT_NE(printed.find(std::string(c.score_text) + "  line="), std::string::npos) << printed;
    EXPECT_EQ(position.current_ply, 0);
}

INSTANTIATE_TEST_SUITE_P(Mates, MateTest, ::testing::ValuesIn(MATES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, StalematingMoveIsAvoidedWhenWinning) {
    // Qb6 would stalemate the king in the corner.
    search("k7/8/2Q5/8/8/8/8/7K/w", 3);
    EXPECT_NE(best_move(), "c6b6");
    EXPECT_GT(korvane::search.ply[0].value, 800);
}

TEST_F(SearchTest, PositionWithoutLegalMovesLeavesNoMove) {
    settings.use_hashtables = 1;
    const std::string printed = search("k7/8/1Q6/8/8/8/8/7K/b", 3);
    EXPECT_EQ(best_move(), "none");
    EXPECT_EQ(happens[HAPPENS_NO_MOVE], '4');
    EXPECT_EQ(korvane::search.ply[0].value, settings.draw_score);  // stalemate, not a mate
    EXPECT_EQ(printed.find("\nmove "), std::string::npos);
}

TEST_F(SearchTest, StalemateAndBareKingsScoreTheDrawValue) {
    settings.draw_score = -40;
    // Kings alone: every root move is a draw by material.
    search("k7/8/8/8/8/8/8/7K/w", 3);
    EXPECT_EQ(korvane::search.ply[0].value, settings.draw_score);
    // A lone queen cannot mate; Qb6 leaves the black king without a move.
    // With a draw worth more than the queen, the engine goes for it: the
    // stalemate after an exhausted list scores the draw value + 7.
    settings.draw_score = 5000;
    search("k7/8/8/8/8/8/8/1Q5K/w", 2);
    EXPECT_EQ(best_move(), "b1b6");
    EXPECT_EQ(korvane::search.ply[0].value, 5000 + STALEMATE_BONUS);
    EXPECT_EQ(happens[HAPPENS_LIST_STALEMATE], '0');
}

// Node entry on its own: a position met again four plies later is a draw, a
// position with the fifty-move clock run out is a draw without counting a
// repetition.
class NodeEntryTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        load(ORTHODOX_START);
        reset_root();
        korvane::search.prepare_root_list();
        korvane::search.iteration_depth = 10;
        korvane::search.horizon = 10;
        korvane::search.depth_limit = 16;
        for (int p = 0; p < PLY_ROOM; ++p) korvane::search.ply[p].mated_value = p % 2 == 0 ? p - MATE_VALUE : MATE_VALUE - p;
        korvane::search.ply[0].value = korvane::search.ply[0].mated_value;
    }
    int enter(const char* from, const char* to) {
        const int f = square_of(from[0] - 'a' + 1, from[1] - '0');
        const int t = square_of(to[0] - 'a' + 1, to[1] - '0');
        return korvane::search.enter_node(f, t, 0);
    }
};

TEST_F(NodeEntryTest, RepetitionFourPliesLaterIsADraw) {
    settings.draw_score = 13;
    EXPECT_EQ(enter("g1", "f3"), RESULT_CONTINUE);
    EXPECT_EQ(enter("g8", "f6"), RESULT_CONTINUE);
    EXPECT_EQ(enter("f3", "g1"), RESULT_CONTINUE);  // two plies back: other side to move
    EXPECT_EQ(enter("f6", "g8"), RESULT_TERMINAL);
    EXPECT_EQ(korvane::search.ply[4].value, 13);
    EXPECT_EQ(korvane::search.repeat_count, 1);
}

TEST_F(NodeEntryTest, FiftyMoveClockEndsTheGameWithoutARepetition) {
    position.ply_state[0].fifty_move_clock = 99;
    EXPECT_EQ(enter("g1", "f3"), RESULT_TERMINAL);
    EXPECT_EQ(korvane::search.ply[1].value, settings.draw_score);
    EXPECT_EQ(korvane::search.repeat_count, 0);
}

TEST_F(NodeEntryTest, QuietMoveAtTheDepthLimitIsALeafACheckIsExpanded) {
    korvane::search.depth_limit = 1;
    EXPECT_EQ(enter("g1", "f3"), RESULT_CONTINUE);
    EXPECT_EQ(korvane::search.ply[1].legal_count, LEGAL_NOT_JUDGED);
    EXPECT_EQ(korvane::search.ply[1].move_count, 0);
}

// A bad code where the man just moved should stand: the check test at the
// depth limit rings the bell once more than making the move does, and the
// node is still entered as a quiet leaf.  A checked build stops on such a
// board by design, so the case runs in unchecked builds only.
TEST_F(NodeEntryTest, BadCodeOnTheDestinationRingsTheBellAndEntryGoesOn) {
#ifdef KORVANE_CHECKED
    GTEST_SKIP() << "a checked build stops on an inconsistent board";
#endif
    const auto bells = [](const std::string& text) { return std::count(text.begin(), text.end(), '\a'); };
    korvane::search.depth_limit = 1;
    const int g1 = square_of(7, 1), f3 = square_of(6, 3);
    for (const int8_t code : {int8_t{0}, int8_t{EDGE}, int8_t{KING + 2}, int8_t{-KING - 1}}) {
        SCOPED_TRACE(static_cast<int>(code));
        board[g1] = code;
        output_capture_begin();
        korvane::search.enter_node(g1, f3, 1);
        const std::string made = output_capture_end();
        korvane::search.take_back_move(g1, f3);
        const double nodes = korvane::search.node_count;
        output_capture_begin();
        EXPECT_EQ(korvane::search.enter_node(g1, f3, 0), RESULT_CONTINUE);
        const std::string entered = output_capture_end();
        korvane::search.take_back_move(g1, f3);
        EXPECT_EQ(bells(entered), bells(made) + 1);
        EXPECT_EQ(korvane::search.ply[1].legal_count, LEGAL_NOT_JUDGED);
        EXPECT_EQ(korvane::search.node_count, nodes + 1);
    }
}

TEST_F(SearchTest, EveryVariantFromItsStartGivesALegalMove) {
    for (int i = 0; i < bench_position_count(); ++i) {
        const BenchPosition& p = bench_position(i);
        if (p.variant_flag == nullptr) continue;
        const BenchResult r = run_bench_position(i, 2);
        SCOPED_TRACE(p.label);
        EXPECT_STRNE(r.move, "none");
        EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
        EXPECT_EQ(position.current_ply, 0);
    }
}

TEST_F(SearchTest, MoreThanAHundredAndTwentyFiveLegalMoves) {
    // 218 legal moves for white.
    const char* position = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1/w";
    search(position, 2);
    EXPECT_GT(korvane::search.ply[0].move_count, 125);
    EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
    EXPECT_TRUE(is_mate_for(WHITE, korvane::search.ply[0].value));
}

TEST_F(SearchTest, BrokenRootPositionsEndAtOnce) {
    struct Case {
        const char* position;
        int32_t value;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/8/8/R6K/w", MATE_VALUE - 1},     // white could take the king: won
        {"1k6/K1P5/8/8/8/8/8/8/w", MATE_VALUE - 1},   // the same, the king in a pawn's check
        {"8/8/8/8/8/8/8/R6K/w", MATE_VALUE - 1},      // no black king at all: won
        {"k7/8/8/8/8/8/8/r7/b", -(MATE_VALUE - 1)},   // no white king, black to move: won
        {"k7/8/8/8/8/8/8/R7/w", -MATE_VALUE},         // white to move without a king: lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        search(c.position, 4);
        EXPECT_EQ(best_move(), "none");
        EXPECT_EQ(korvane::search.ply[0].value, c.value);
        EXPECT_EQ(korvane::search.node_count, 0);
        EXPECT_EQ(position.current_ply, 0);
    }
}

TEST_F(SearchTest, ExtensionsNeverPassTheLastPlyOfTheStack) {
    // With the dynamic limit at 1 nearly every node extends, and the checks
    // of the two queens keep the lines going: the paths run to the last ply
    // of the stack and must stop there.  An interface limit ends it; on a
    // busy machine one second may not reach the last ply, so the limit grows
    // until it does.
    settings.selektiv_search_dynamic = 1;
    settings.mate_search_depth = 0;  // from four seconds on it would find the mate at once
    session.xboard_mode = 1;
    speed_factor = 500;
    int deepest = 0;
    for (int seconds = 1; seconds <= 16 && deepest - 1 < MAX_SEARCH_PLY; seconds *= 2) {
        reset_castling_rights();
        load("6k1/5p1p/6pB/8/8/8/1q3PPP/3Q2K1/w");
        game.engine_side = position.side_to_move;
        char line[16];
        std::snprintf(line, sizeof line, "st %d", seconds);
        st_command(line);
        run();
        EXPECT_EQ(position.current_ply, 0);
        EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
        deepest = 1;
        while (deepest <= MAX_SEARCH_PLY && position.ply_state[deepest].ep_square != EP_UNREACHED) ++deepest;
    }
    EXPECT_EQ(deepest - 1, MAX_SEARCH_PLY);  // reached, and the walk came back from it
}

TEST_F(SearchTest, InterfaceSecondsPerMoveStopsTheSearchInTime) {
    session.xboard_mode = 1;
    speed_factor = 50000;  // the ordinary clock tests come rarely
    reset_castling_rights();
    // Every iteration here takes seconds: the budget alone would run over.
    load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w");
    game.engine_side = position.side_to_move;
    // The budget arithmetic allows 2 x 14/10 seconds and tests 90 percent of
    // 3 s; the interface's two seconds hold all the same.
    st_command("st 2");
    const double before = read_clock();
    run();
    const double spent = read_clock() - before;
    EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
    EXPECT_TRUE(korvane::search.time_out_flag);
    EXPECT_LE(spent, 205);  // stopped inside the two seconds (hundredths)
    EXPECT_EQ(position.current_ply, 0);
}

// `sd N` limits the search to N plies whatever the level: a clock level
// that would search on to depth 48, a fixed depth, the mate-in level it sets.
TEST_F(SearchTest, SearchDepthCapsEveryLevel) {
    speed_factor = 500;
    const char* start = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R/w";
    struct Case {
        const char* name;
        void (*set)();
        int cap;
    };
    const Case cases[] = {
        {"clock level", [] { sd_command("sd 3"); level_command("level 0 5 0"); time_command("time 30000"); }, 3},
        {"fixed depth", [] { clear_level(); settings.brute_force_depth = 8; sd_command("sd 2"); }, 2},
        {"mate-in level", [] { clear_level(); settings.brute_force_depth = 8; sd_command("sd 4"); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_castling_rights();
        load(start);
        game.engine_side = position.side_to_move;
        c.set();
        run();
        EXPECT_EQ(korvane::search.root_move_depth, c.cap);
        EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
    }
}

// Under an interface that has told its clock, even a fixed-depth search (here
// to 48 plies, which would take hours) ends inside that clock.
TEST_F(SearchTest, ToldClockEndsAFixedDepthSearchInTime) {
    session.xboard_mode = 1;
    speed_factor = 50000;
    reset_castling_rights();
    load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w");
    game.engine_side = position.side_to_move;
    clear_level();
    settings.brute_force_depth = 48;
    time_command("time 100");  // one second on the clock
    const double before = read_clock();
    run();
    const double spent = read_clock() - before;
    EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
    EXPECT_TRUE(korvane::search.time_out_flag);
    EXPECT_LT(spent, 100);  // the clock it was given (hundredths); the cap is an eighth of it
    EXPECT_EQ(position.current_ply, 0);
}

TEST_F(SearchTest, ReportShowsTheBudgetStagesOfAMovesInLevel) {
    // 40 moves in 5 minutes, 300 s on the clock, full material and every
    // black man at home: 300 / 42 = 7, halved at home to 3, x 14/10 = 4.
    speed_factor = 500;
    reset_castling_rights();
    load("rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR/w");  // Qh5 mates
    game.engine_side = position.side_to_move;
    level_command("level 40 5 0");
    time_command("time 30000");
    const std::string printed = run();
    EXPECT_NE(printed.find("(seconds_per_move 0 * 7 3 3 4 final secprmove 4 - max_time=30000 time_left=300 "
                           "moves_left=42"),
              std::string::npos)
        << printed;
    EXPECT_EQ(best_move(), "d1h5");
    EXPECT_NE(printed.find("End of mate-search"), std::string::npos);
    EXPECT_EQ(korvane::search.time_budget, 0);  // a clock level's budget ends with the move
}

TEST_F(SearchTest, ReportLinesAtTheConsole) {
    settings.magic_number = 0;
    const std::string printed = search("6k1/5ppp/8/8/8/8/8/R5K1/w", 2);
    EXPECT_NE(printed.find("\nnodes: "), std::string::npos);
    EXPECT_NE(printed.find("\nmove Ra1-a8 "), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nbest move so far: Ra1-a8  mate in 1"), std::string::npos);
    EXPECT_EQ(printed.find("( happens="), std::string::npos);
    EXPECT_EQ(printed.find("  line="), std::string::npos);  // table off: no expected line
    EXPECT_EQ(korvane::search.computed_moves, 1);
}

TEST_F(SearchTest, IllegalRootMovesLeaveTheListEvenWhenRefutedByStandPat) {
    // Bxa6 would win the queen, but the bishop is pinned to its king by the
    // rook on e8.  Rxa6 wins it legally and is searched first; beyond the
    // korvane::search.horizon the reply to Bxa6 could then refute it on its static value
    // alone.  It must still be found illegal and taken out of the root list,
    // which the command loop reads as the list of legal moves.
    for (int depth = 1; depth <= 2; ++depth) {
        SCOPED_TRACE(depth);
        search("4r1k1/8/q7/8/8/8/4B3/R3K3/w", depth);
        EXPECT_TRUE(korvane::search.move_is_legal(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to));
        for (int i = 0; i < korvane::search.ply[0].move_count; ++i)
            EXPECT_FALSE(move_from[0][i] == 35 && move_to[0][i] == 71) << "Be2xa6 still listed";
    }
}
