// Killer learning at a cut-off: a quiet refutation is remembered for the
// ply, a recapture on the square the opponent's last move went to is not
// (it refutes only that one move), and that square is the real one also
// when the last move was a promotion.
#include <string>

#include "engine/rules/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

struct KillerCase {
    const char* name;
    int last_from;   // the move into ply 2, made by white at ply 1
    int last_to;     // a square, or a promotion code
    int reply_from;  // black's refutation at ply 2
    int reply_to;
    bool learned;
};

constexpr int QUEEN_STRAIGHT = 116;  // pawn one step forward, promoting to a queen

const KillerCase KILLER_CASES[] = {
    {"QuietRefutationIsLearned", 52, 62, 97, 86, true},          // b3-b4, then Ng8-f6
    {"RecaptureIsNotLearned", 52, 62, 61, 62, false},             // b3-b4, then a5xb4
    {"RecaptureOfAPromotedPawnIsNotLearned", 82, QUEEN_STRAIGHT, 91, 92, false},  // b7-b8=Q, Ra8xb8
};

class KillerTest : public SearchTest, public ::testing::WithParamInterface<KillerCase> {};

}  // namespace

TEST_P(KillerTest, RecapturesAreNoKillers) {
    const KillerCase& c = GetParam();
    // The walk learns the killer while the side below the refuted move (the
    // side that made the move into ply 2) is to move.
    position.side_to_move = WHITE;
    move_from[1][0] = static_cast<int8_t>(c.last_from);
    move_to[1][0] = static_cast<int8_t>(c.last_to);
    korvane::search.ply[1].move_index = 0;
    move_from[2][0] = static_cast<int8_t>(c.reply_from);
    move_to[2][0] = static_cast<int8_t>(c.reply_to);
    korvane::search.ply[2].move_index = 0;
    korvane::search.ply[1].null_move_request = korvane::search.ply[2].null_move_request = NO_NULL_MOVE;
    korvane::search.ply[2].killer_1 = korvane::search.ply[2].killer_2 = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
    korvane::search.update_killers(2);
    const bool learned = korvane::search.ply[2].killer_1.from == c.reply_from && korvane::search.ply[2].killer_1.to == c.reply_to;
    EXPECT_EQ(learned, c.learned);
    if (!c.learned) {
        EXPECT_EQ(korvane::search.ply[2].killer_1.from, KILLER_EMPTY_FROM);
    }
}

INSTANTIATE_TEST_SUITE_P(Refutations, KillerTest, ::testing::ValuesIn(KILLER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
