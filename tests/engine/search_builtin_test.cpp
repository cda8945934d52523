// The built-in test positions of the positions menu, searched at fixed
// depths: each row named here finds the move its caption names.  The rows
// with a depth triple in their caption are searched with those depths; the
// rows without one (the repetition draw, the rook-and-queen stalemate and
// mate pairs, the pawn mates) with the smallest depths that find them, so
// that a change of the walk, the selective search or the ordering that loses
// one of them shows here.  Fixed depths only, no time level: the results do
// not depend on the machine.
#include <cstring>
#include <string>

#include "engine/console/console.h"
#include "engine/search/search.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

struct BuiltInCase {
    const char* name;
    char key;            // the row of the positions menu
    int brute_force;     // brute-force depth
    int selective;       // selective depth
};

const BuiltInCase FOUND[] = {
    {"MateInThreeByNh6", '3', 4, 4},
    {"QuietKingMoveKb6", '4', 4, 6},
    {"MateInTwoByBb1", '6', 4, 4},
    {"MateInFourByRb6", '7', 6, 2},
    {"ColditzBxe5", '8', 2, 6},
    {"RepetitionByRg7", 'C', 3, 4},
    {"StalemateByRd6", 'F', 3, 4},
    {"StalemateByRd6Black", 'G', 3, 4},
    {"MateByQc6Black", 'H', 2, 4},
    {"MateByQc6", 'I', 2, 4},
    {"RxF4", 'L', 2, 2},
    {"PawnMateInTwo", 'M', 3, 4},
    {"PawnMateInThree", 'N', 4, 4},
};

const char* row_position(char key) {
    for (const BuiltInPosition& row : built_in_positions)
        if (row.key == key) return row.position;
    return nullptr;
}

class BuiltInTest : public SearchTest, public ::testing::WithParamInterface<BuiltInCase> {
protected:
    // Searches the row at the depths given; the row's solution squares are
    // left in solution_from and solution_to by the loader.
    static void search_row(char key, int brute_force, int selective) {
        const char* position = row_position(key);
        ASSERT_NE(position, nullptr) << key;
        korvane::search.selective_depth = selective;
        search(position, brute_force);
    }
};

}  // namespace

TEST_P(BuiltInTest, FindsTheCaptionMove) {
    const BuiltInCase& c = GetParam();
    search_row(c.key, c.brute_force, c.selective);
    ASSERT_NE(game.solution_to, 0);
    EXPECT_EQ(korvane::search.ply[0].best_from, game.solution_from) << best_move();
    EXPECT_EQ(korvane::search.ply[0].best_to, game.solution_to) << best_move();
    EXPECT_EQ(position.current_ply, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, BuiltInTest, ::testing::ValuesIn(FOUND),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows H and I hold one position and its copy with the colours exchanged on
// the same squares, each with the side to move that mates.  Nothing in these
// two trees depends on the colour (no pawns, no stalemate), so the walk must
// visit the same number of nodes and reach the same value with the sign
// turned: a term, a comparison or an order written for one colour only
// would show as a difference here.
TEST_F(BuiltInTest, ColourExchangedRowsSearchTheSameTree) {
    for (int depth = 1; depth <= 4; ++depth) {
        search_row('H', depth, 4);
        const double black_nodes = korvane::search.node_count;
        const int32_t black_value = korvane::search.ply[0].value;
        const int from = korvane::search.ply[0].best_from, to = korvane::search.ply[0].best_to;
        search_row('I', depth, 4);
        EXPECT_EQ(korvane::search.node_count, black_nodes) << depth;
        EXPECT_EQ(korvane::search.ply[0].value, -black_value) << depth;
        EXPECT_EQ(korvane::search.ply[0].best_from, from) << depth;
        EXPECT_EQ(korvane::search.ply[0].best_to, to) << depth;
    }
}
