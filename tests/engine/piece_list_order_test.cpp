// Order of the piece lists through make and unmake.  The generator walks the
// lists in order, so the order is part of the move order: removing a man
// moves the last square of its list into the hole, a man that comes back is
// appended, and a man that moves keeps its slot.  Make and unmake remember
// slots to avoid searching the lists; the order must be exactly the one of
// these rules, also after a capture deeper in the tree has reordered a list.
#include <vector>

#include "engine/board/makemove.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

struct Step {
    bool play;  // play the move, or take it back
    int from, to;
    std::vector<int> expected;  // the watched list after the step
};

struct OrderCase {
    const char* position;
    PieceListIndex watched;
    std::vector<Step> steps;
};

std::vector<int> squares_of(const PieceList& list) {
    return std::vector<int>(list.squares, list.squares + list.count);
}

class PieceListOrderTest : public RulesTest {};

TEST_F(PieceListOrderTest, MakeAndUnmakeKeepTheOrderOfTheListRules) {
    const OrderCase cases[] = {
        // Nb1-c3, Bxc3 takes it out (g1's knight fills the hole), the knight
        // comes back at the end, and goes home in its new slot.
        {"4k3/8/8/b7/8/8/8/1N2K1N1/w",
         WHITE_KNIGHTS,
         {{true, 22, 43, {43, 27}},
          {true, 61, 43, {27}},
          {false, 61, 43, {27, 43}},
          {false, 22, 43, {27, 22}},
          {true, 27, 46, {46, 22}},
          {false, 27, 46, {27, 22}},
          {true, 22, 43, {27, 43}}}},
        // The same with pawns and an en-passant capture: a2-a3, bxa3; then
        // c2-c4 and bxc3 e.p. from the reordered list.
        {"4k3/8/8/8/1p6/8/P1P5/4K3/w",
         WHITE_PAWNS,
         {{true, 31, 41, {41, 33}},
          {true, 52, 41, {33}},
          {false, 52, 41, {33, 41}},
          {false, 31, 41, {33, 31}},
          {true, 33, 53, {53, 31}},
          {true, 52, 43, {31}},
          {false, 52, 43, {31, 53}},
          {false, 33, 53, {31, 33}}}},
    };
    for (const OrderCase& c : cases) {
        load_game(c.position);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.play)
                korvane::search.play_move(step.from, step.to);
            else
                korvane::search.take_back_move(step.from, step.to);
            EXPECT_EQ(squares_of(position.piece_list[c.watched]), step.expected)
                << c.position << " step " << i;
        }
    }
}

TEST_F(PieceListOrderTest, TheGeneratorFollowsTheReorderedList) {
    load_game("4k3/8/8/8/1p6/8/P1P5/4K3/w");
    korvane::search.play_move(31, 41);
    korvane::search.play_move(52, 41);
    korvane::search.take_back_move(52, 41);
    korvane::search.take_back_move(31, 41);
    // The c-pawn now stands first in the list, so its moves come first.
    MoveList moves = root_moves();
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(MoveList(moves.begin(), moves.begin() + 4),
              (MoveList{{33, 43}, {33, 53}, {31, 41}, {31, 51}}));
}

}  // namespace
