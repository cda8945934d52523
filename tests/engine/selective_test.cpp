// The selective search on its own: the quietness test that keeps a side with
// a hanging piece from standing pat, the extension counter's update from the
// size of a list, the move filter of stand-pat nodes deep beyond the
// horizon, the null move's conditions, the stand-pat decision itself and the
// map its scan leaves to the node's generation.
#include <random>
#include <string>
#include <vector>

#include "engine/config/experiments.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/search.h"
#include "engine/search/selective.h"
#include "random_play.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

struct QuietCase {
    const char* name;
    const char* position;
    bool quiet;
};

const QuietCase QUIET_CASES[] = {
    // The king attacks the knight, which nothing defends: the threat must be
    // answered, so the side may not stand on its static value.
    {"UndefendedKnightAttackedByKing", "8/6n1/2p2K1p/R1P5/2P5/4P3/P6P/r5k1/b", false},
    {"KnightAttackedByKingButDefended", "8/6n1/5K1k/8/8/8/8/8/b", true},
    // A defended rook attacked by a knight still loses the exchange.
    {"DefendedRookAttackedByKnight", "8/8/3k4/2r5/8/3N4/8/4K3/b", false},
    {"DefendedRookAttackedByRook", "8/8/3k4/2r5/8/8/8/2R1K3/b", true},
    {"OnlyAPawnAttacked", "k7/8/8/2p5/8/3N4/8/4K3/b", true},
    {"UndefendedWhiteBishopAttackedByRook", "4k3/8/8/8/1r3B2/8/8/4K3/w", false},
    {"NothingAttacked", "4k3/8/8/8/5B2/8/8/4K3/w", true},
};

class QuietTest : public SearchTest, public ::testing::WithParamInterface<QuietCase> {};

}  // namespace

TEST_P(QuietTest, HangingPiecesMakeThePositionRestless) {
    const QuietCase& c = GetParam();
    load(c.position);
    build_node_maps();
    EXPECT_EQ(korvane::search.quiet_test(), c.quiet);
    EXPECT_EQ(korvane::search.quiet_flag, c.quiet ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, QuietTest, ::testing::ValuesIn(QUIET_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CounterCase {
    const char* name;
    int ply;
    int horizon;
    bool stands_pat;
    int moves;
    int32_t before;
    int32_t after;
};

const CounterCase COUNTER_CASES[] = {
    {"ManyMovesAddNothing", 3, 10, false, 9, 0, 0},
    {"SingleReplyBeyondTheHorizon", 3, 2, false, 1, 0, 12},
    {"SingleReplyBeforeTheHorizon", 3, 6, false, 1, 0, 10},
    {"TwoMoves", 3, 6, false, 2, 0, 6},
    {"FourMoves", 3, 6, false, 4, 0, 4},
    {"EightMoves", 3, 6, false, 8, 0, 2},
    {"DeepStandPatCountsAsSix", 10, 2, true, 20, 0, 6},
    {"DeeperStandPatCountsAsTen", 14, 2, true, 20, 0, 10},
    {"ScaledDownBeyondPlyEighteen", 20, 30, false, 6, 48, 45},
};

class CounterTest : public SearchTest, public ::testing::WithParamInterface<CounterCase> {};

}  // namespace

TEST_P(CounterTest, FewMovesRaiseTheExtensionCounter) {
    const CounterCase& c = GetParam();
    korvane::search.horizon = c.horizon;
    korvane::search.ply[c.ply].stand_pat_node = c.stands_pat ? 1 : 0;
    korvane::search.ply[c.ply].extension_counter = c.before;
    korvane::search.update_extension_counter(c.ply, c.moves);
    EXPECT_EQ(korvane::search.ply[c.ply].extension_counter, c.after);
}

INSTANTIATE_TEST_SUITE_P(Lists, CounterTest, ::testing::ValuesIn(COUNTER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A stand-pat node at `ply` with `count` moves of prevalue `prevalue` (white
// to move): how many of them the filter lets the walk search.
int moves_searched(int ply, int count, int32_t prevalue) {
    position.side_to_move = WHITE;
    korvane::search.ply[ply].move_count = static_cast<int16_t>(count);
    korvane::search.ply[ply].move_index = 0;
    korvane::search.ply[ply].value = 0;
    korvane::search.ply[ply + 1].mated_value = MATE_VALUE - (ply + 1);
    for (int i = 0; i < count; ++i) korvane::search.ply[ply].prevalue[i] = prevalue;
    int searched = 0;
    while (korvane::search.ply[ply].move_index < count) {
        ++searched;
        korvane::search.advance_to_next_move(ply);
    }
    return searched;
}

}  // namespace

TEST_F(SearchTest, StandPatNodesFarBeyondTheHorizonSearchOnlyTheirFirstMoves) {
    korvane::search.horizon = 2;
    korvane::search.ply[10].stand_pat_node = korvane::search.ply[14].stand_pat_node = korvane::search.ply[9].stand_pat_node = 1;
    EXPECT_EQ(moves_searched(10, 6, 0), 3);  // horizon + 8
    EXPECT_EQ(moves_searched(14, 6, 0), 2);  // horizon + 12
    EXPECT_EQ(moves_searched(9, 6, 0), 6);   // horizon + 7: no limit yet
    // Moves that lose material by their prevalue are left out, but the first
    // is always searched; with magic number 11 they all stay.
    EXPECT_EQ(moves_searched(9, 6, -50), 1);
    settings.magic_number = number_of(Experiment::NO_PREVALUE_FILTER);
    EXPECT_EQ(moves_searched(9, 6, -50), 6);
    settings.magic_number = 1;
    // A node that does not stand pat searches everything.
    korvane::search.ply[10].stand_pat_node = 0;
    EXPECT_EQ(moves_searched(10, 6, -500), 6);
}

TEST_F(SearchTest, MateAtTheNextPlyEndsTheList) {
    korvane::search.horizon = 2;
    position.side_to_move = WHITE;
    korvane::search.ply[3].move_count = 5;
    korvane::search.ply[3].move_index = 0;
    korvane::search.ply[4].mated_value = MATE_VALUE - 4;
    korvane::search.ply[3].value = korvane::search.ply[4].mated_value;
    korvane::search.advance_to_next_move(3);
    EXPECT_EQ(korvane::search.ply[3].move_index, LIST_ABANDONED);
}

namespace {

// Node entry from the start position with a deep horizon, so that the first
// plies may take the null move.
class SelectiveEntryTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        start(ORTHODOX_START);
        korvane::search.iteration_depth = 10;
        korvane::search.horizon = 10;
        korvane::search.depth_limit = 16;
        korvane::search.dynamic_limit = 100;
        for (int p = 0; p < PLY_ROOM; ++p) korvane::search.ply[p].mated_value = p % 2 == 0 ? p - MATE_VALUE : MATE_VALUE - p;
        korvane::search.ply[0].value = korvane::search.ply[0].mated_value;
    }
    // A fresh root: the position loaded, its list generated, no null move
    // pending at the root.
    static void start(const char* position) {
        load(position);
        reset_root();
        korvane::search.prepare_root_list();
        korvane::search.ply[0].null_move_request = NO_NULL_MOVE;
    }
    // Enters one move by hand (the walk's own list position is not used, so
    // the tests start each case from a fresh root instead of leaving nodes).
    static int enter(const char* from, const char* to) {
        const int f = square_of(from[0] - 'a' + 1, from[1] - '0');
        const int t = square_of(to[0] - 'a' + 1, to[1] - '0');
        return korvane::search.enter_node(f, t, 0);
    }
};

}  // namespace

TEST_F(SelectiveEntryTest, NullMoveLowersTheLimitsOfTheWholeNodeButNeverFollowsItself) {
    EXPECT_EQ(enter("g1", "f3"), RESULT_CONTINUE);
    EXPECT_LT(korvane::search.ply[1].null_move_request, NO_NULL_MOVE);
    EXPECT_EQ(korvane::search.ply[1].entry_horizon, 9);  // every move of ply 1 is searched one ply shorter
    EXPECT_EQ(korvane::search.ply[1].entry_depth_limit, 15);
    // The reply to the null move may not pass in turn, whatever the material.
    korvane::search.enter_node(NULL_MOVE_SQUARE, NULL_MOVE_SQUARE, 0);
    EXPECT_EQ(korvane::search.ply[2].null_move_done, 1);
    EXPECT_EQ(korvane::search.ply[2].null_move_request, NO_NULL_MOVE);
    EXPECT_EQ(korvane::search.ply[2].entry_horizon, 9);
}

TEST_F(SelectiveEntryTest, NoNullMoveCloseToTheHorizonOrWithoutMaterial) {
    korvane::search.horizon = 2;  // ply 1 is closer to the horizon than two plies
    enter("g1", "f3");
    EXPECT_EQ(korvane::search.ply[1].null_move_request, NO_NULL_MOVE);
    EXPECT_EQ(korvane::search.ply[1].entry_horizon, 2);
    // Each side needs more than 800 besides its king: a lone black rook is
    // too little, a rook and a queen are enough.
    struct Case {
        const char* position;
        bool passes;
    };
    for (const Case& c : {Case{"4k2r/8/8/8/8/8/8/R2QK3/w", false}, Case{"3qk2r/8/8/8/8/8/8/R2QK3/w", true}}) {
        start(c.position);
        korvane::search.horizon = 10;
        korvane::search.depth_limit = 16;
        enter("a1", "a2");
        EXPECT_EQ(korvane::search.ply[1].null_move_request < NO_NULL_MOVE, c.passes) << c.position;
        EXPECT_EQ(korvane::search.ply[1].entry_horizon, c.passes ? 9 : 10) << c.position;
    }
}

TEST_F(SelectiveEntryTest, QuietNodeBeyondTheHorizonStandsPatAndKeepsOnlyForcingMoves) {
    korvane::search.horizon = 1;
    korvane::search.depth_limit = 7;
    EXPECT_EQ(enter("g1", "f3"), RESULT_CONTINUE);
    EXPECT_EQ(korvane::search.ply[1].stand_pat_node, 1);
    // Black has no capture, check or pawn advance here: every move is left
    // out, and the empty list must not read as a stalemate.
    EXPECT_EQ(korvane::search.ply[1].move_count, 0);
    EXPECT_GT(rejected_count, 0);
    EXPECT_EQ(korvane::search.ply[1].legal_count, LEGAL_NOT_JUDGED);
    EXPECT_EQ(korvane::search.ply[1].best, korvane::search.ply[1].value);
}

namespace {

// A node whose stand-pat scan of the side to move found no check lets its
// generation list the moves over that scan's map instead of marking it
// again.  Through the node's own path, for every move listed in positions of
// seeded random games of each variant (illegal moves, checks and king
// captures included), with the stand-pat decision both straight after the
// scan (the mate search) and after the quiet test and the evaluation: the
// map the expanded node leaves must be the one a generation with its marks
// writes, the king capture that generation notices must have been noticed,
// and a list made over a kept map must be the generation's list.
class KeptMapTest : public SearchTest, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 random{10};
    int kept = 0;
    int expanded = 0;
    int in_check = 0;

    // The root's state for entering each child: stand-pat allowed at once,
    // at ply 1, and never enough to cut, so that every child not settled
    // otherwise generates.
    void enter_every_child(bool evaluating) {
        reset_root();
        korvane::search.prepare_root_list();
        korvane::search.iteration_depth = evaluating ? 1 : 0;
        korvane::search.horizon = 1;
        korvane::search.depth_limit = 3;
        korvane::search.quiet_depth = 0;
        for (int p = 0; p < PLY_ROOM; ++p) korvane::search.ply[p].mated_value = p % 2 == 0 ? p - MATE_VALUE : MATE_VALUE - p;
        korvane::search.ply[0].value = -position.side_to_move * 2 * MATE_VALUE;
        const int count = generated_count;
        for (int i = 0; i < count; ++i) {
            const int from = move_from[0][i], to = move_to[0][i];
            const int result = korvane::search.enter_node(from, to, 0);
            if (result == RESULT_CONTINUE) compare_with_marking_generation(from, to);
            korvane::search.take_back_move(from, to);
            if (HasFatalFailure()) return;
        }
    }

    void compare_with_marking_generation(int from, int to) {
        ++expanded;
        kept += korvane::search.side_to_move_scanned;
        in_check += korvane::search.ply[1].in_check;
        // The search may have left the map held as sets: its cells as a
        // reader sees them.
        ensure_attack_maps();
        const int8_t* map = position.side_to_move == WHITE ? white_attacks : black_attacks;
        const std::vector<int8_t> left(map, map + sizeof white_attacks);
        const std::vector<int8_t> from_row(move_from[1], move_from[1] + generated_count);
        const std::vector<int8_t> to_row(move_to[1], move_to[1] + generated_count);
        const int8_t captured = check.king_capture_flag;
        check.king_capture_flag = 0;
        generation_mode = GENERATION_MODE;
        generate_moves();
        const std::string where =
            std::string(position.last_position_text) + " after " + std::to_string(from) + "-" + std::to_string(to);
        ASSERT_EQ(std::vector<int8_t>(map, map + sizeof white_attacks), left) << where;
        ASSERT_EQ(check.king_capture_flag, captured) << where;
        // Over a kept map the check state is the generation's too (no check),
        // so the list must come out the same.
        if (!korvane::search.side_to_move_scanned) return;
        ASSERT_EQ(std::vector<int8_t>(move_from[1], move_from[1] + generated_count), from_row) << where;
        ASSERT_EQ(std::vector<int8_t>(move_to[1], move_to[1] + generated_count), to_row) << where;
    }
};

}  // namespace

TEST_P(KeptMapTest, GenerationOverTheStandPatScansMapMarksNothingNew) {
    for (int game = 0; game < 2; ++game) {
        random_play::set_up_variant(GetParam());
        settings.use_hashtables = 0;
        for (int move = 0; move < 60; ++move) {
            enter_every_child(move % 2 == 0);
            if (HasFatalFailure()) return;
            if (!random_play::list_moves() || generated_count == 0) break;
            if (!random_play::commit_random_move(random, generated_count)) break;
        }
    }
    // Most expanded children stood on a scan without a check; some were in
    // check, where the map is not the generation's.
    EXPECT_GT(kept, expanded / 2);
    EXPECT_GT(in_check, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, KeptMapTest, ::testing::Range(0, random_play::variant_count()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(random_play::variant_start(info.param).label);
                         });
