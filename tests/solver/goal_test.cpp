// The goal-directed bounds: the least numbers of moves they count with, that
// they never refuse a position on the way to a solution, and that they do
// refuse what cannot end in mate.
#include <random>
#include <string>
#include <vector>

#include "goal.h"
#include "moves.h"
#include "position.h"
#include "search.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

using GoalTest = SolverTest;

TEST_F(GoalTest, LeastMovesOnAnEmptyBoard) {
    const struct {
        int piece;
        const char *from, *to;
        int as;
        bool nightrider;
        int moves;
    } cases[] = {
        {KNIGHT, "a1", "h8", KNIGHT, false, 6},
        {KNIGHT, "a1", "b2", KNIGHT, false, 4},
        {-KING, "e8", "a1", KING, false, 7},
        {BISHOP, "c1", "h6", BISHOP, false, 1},
        {BISHOP, "c1", "h5", BISHOP, false, NEVER},  // the other colour
        {ROOK, "a1", "h8", ROOK, false, 2},
        {QUEEN, "a1", "b3", QUEEN, false, 2},
        {PAWN, "e2", "e4", PAWN, false, 1},       // the double step
        {PAWN, "e2", "e8", QUEEN, false, 5},
        {PAWN, "e2", "g8", KNIGHT, false, 5},     // e4, two captures, g8=N
        {PAWN, "e2", "a8", QUEEN, false, 5},      // e4, four captures to a8=Q
        {PAWN, "e2", "h8", ROOK, false, 5},       // e4, three captures, h8=R
        {PAWN, "e3", "e2", PAWN, false, NEVER},   // a pawn never goes back
        {-PAWN, "e7", "e1", ROOK, false, 5},
        {-PAWN, "a2", "h1", QUEEN, false, 2},     // a1=Q, then along the rank
        {PAWN, "h7", "f6", KNIGHT, false, 2},     // g8=N (a capture), then g8-f6
    };
    for (const auto& c : cases) {
        EXPECT_EQ(least_moves(c.piece, sq(c.from), sq(c.to), c.as, c.nightrider), c.moves)
            << c.piece << " " << c.from << "-" << c.to;
    }
    // The nightrider rides a1-c2-e3-g4 in one move; from g4 h6 is a leap,
    // so a1 to h6 takes two, and it never needs more than the knight.
    EXPECT_EQ(least_moves(KNIGHT, sq("a1"), sq("g4"), KNIGHT, true), 1);
    EXPECT_EQ(least_moves(KNIGHT, sq("a1"), sq("h6"), KNIGHT, true), 2);
    for (const char* to : {"b2", "h8", "d4", "a8"})
        EXPECT_LE(least_moves(KNIGHT, sq("a1"), sq(to), KNIGHT, true), least_moves(KNIGHT, sq("a1"), sq(to), KNIGHT, false));
}

// Sets up the state for a search of `depth` plies as the search does.
void prepare(SearchState& state, int depth) {
    state.target_depth = depth;
    state.mating_side = depth % 2 != 0 ? state.side_to_move : -state.side_to_move;
    state.current_ply = 0;
    state.plies[0].move_index = 0;
    state.plies[0].mating_tracker = {NO_SQUARE, 99};
    state.plies[0].mated_tracker = {NO_SQUARE, 99};
}

bool picture_within_reach(const char* position, int depth) {
    if (read_position(problem_state, position) != PositionError::NONE) return true;
    prepare(problem_state, depth);
    return mating_picture_within_reach(problem_state, depth);
}

TEST_F(GoalTest, RefusesWhatCannotEndInMate) {
    const struct {
        const char* position;
        int depth;
        bool within_reach;
        const char* why;
    } cases[] = {
        {"8/8/8/4k3/8/8/8/K7/b", 8, false, "a bare king gives no check"},
        {"7k/8/8/8/8/8/8/KN6/b", 2, false, "the knight is two moves from any check"},
        {"7k/8/8/8/8/8/8/KR6/b", 2, false, "rook and king cannot close all flights of a king in the middle"},
        {"7k/8/6K1/8/8/8/8/R7/w", 1, true, "Ra8 mate"},
        {"k7/8/1K6/8/8/8/8/7R/b", 2, true, "1...Kb8 2.Rh8 mate"},
        {"4k3/8/8/8/8/8/8/R3K3/w", 3, false, "the king is too far to help (castling or not), the rook cannot mate alone"},
        {"8/8/8/8/8/1B2KN1k/8/8/b", 4, true, "built-in problem 4"},
        // What the picture itself decides, each the one thing that refuses.
        {"3kR3/8/8/3n4/2B5/3b4/6K1/8/b", 2, false,
         "Re8 checks already: the mating move must check anew, and the rook cannot leave and come back in one"},
        {"n1k5/4R3/B7/8/8/3b4/6K1/8/b", 2, false, "after Kb8 Rb7+ the bishop on a6 would guard c8 only through the rook"},
        {"2Bk4/2n4b/8/8/8/8/5RK1/8/b", 2, false, "after Kxc8 Rf8+ the bishop that guarded b7 and d7 is gone"},
        {"q3k3/r7/8/2K5/2B5/8/8/8/w", 5, false,
         "for Bb5+ and Ke6 Black must close d8 and f8: the queen cannot take both, the rook needs two moves to either"},
        {"3k4/1bn5/8/8/6B1/8/7R/6K1/b", 2, false,
         "Rh8 would mate on c8, but with its last move the king cannot go where the bishop on g4 sees it"},
        {"2r1k3/8/2n5/8/2K5/8/8/5B2/w", 5, false,
         "for Bb5+ and Ke6 the knight takes d8 and the rook must go round the king that stays on e8 to reach f8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_within_reach(c.position, c.depth), c.within_reach) << c.position << ": " << c.why;
}

// Replays each solution of the plain enumeration and asks the bounds at
// every position on the way: none may be refused.
class SolutionReplay : public SolutionSink {
public:
    SolutionReplay(const SearchState& start, int depth) : start_(start), depth_(depth) {}

    void solution(const LineMove* moves, int count) override {
        ++solutions_;
        auto state = std::make_unique<SearchState>(start_);
        prepare(*state, depth_);
        for (int ply = 0; ply < count; ++ply) {
            EXPECT_TRUE(mating_picture_within_reach(*state, depth_ - ply)) << "ply " << ply;
            PlyState& here = state->plies[ply];
            here.move_index = -1;
            for (int i = 0; i < here.move_count; ++i)
                if (here.move_from[i] == moves[ply].from && here.move_to[i] == moves[ply].to_byte) here.move_index = i;
            ASSERT_GE(here.move_index, 0);
            make_move(*state);
        }
    }

    int solutions() const { return solutions_; }

private:
    const SearchState& start_;
    int depth_;
    int solutions_ = 0;
};

// Solves the problem position exhaustively and replays every solution;
// returns how many there were.
int replay_every_solution(int depth) {
    SolutionReplay replay(problem_state, depth);
    marvelon::Problem problem;
    problem.position = &problem_state;
    problem.plies = depth;
    problem.mode = SearchMode::EXHAUSTIVE;
    solve_problem(problem, replay);
    return replay.solutions();
}

// Mates the bounds must let through although they look like what they
// refuse: a check by a bishop that stands on its place from the start and
// is unmasked by the knight (that gives no check itself), the mated king
// leaving its corner and coming back, a rook that leaves a flight and
// comes back to block it.
TEST_F(GoalTest, NeverRefusesALineOfTheHandMadeMates) {
    const struct {
        const char* position;
        int depth;
        int solutions;
    } problems[] = {
        {"6bk/p6p/8/4N3/8/8/8/B4K2/b", 2, 16},
        {"6bk/p6p/8/4N3/8/8/8/B4K2/b", 4, 538},
        {"6rk/p6p/8/4N3/8/8/8/B4K2/w", 5, 1375},
    };
    for (const auto& p : problems) {
        ASSERT_EQ(read_position(problem_state, p.position), PositionError::NONE) << p.position;
        EXPECT_EQ(replay_every_solution(p.depth), p.solutions) << p.position << " depth " << p.depth;
        if (HasFailure()) return;
    }
}

TEST_F(GoalTest, NeverRefusesAPositionOnTheWayToASolution) {
    std::mt19937 random(2718);
#ifdef MARVELON_SMALL_SAMPLE
    constexpr int positions = 40;
#else
    constexpr int positions = 200;
#endif
    int solutions = 0;
    for (int i = 0; i < positions; ++i) {
        const int count = 1 + static_cast<int>(random() % (i % 3 == 0 ? 5 : 3));
        const std::string position = random_position(random, count);
        problem_state.knight_slide_flag = random() % 6 == 0 ? KNIGHT_RIDES : KNIGHT_LEAPS;
        if (read_position(problem_state, position.c_str()) != PositionError::NONE) continue;
        const int depth = 1 + static_cast<int>(random() % (count > 3 ? 3 : 5));
        solutions += replay_every_solution(depth);
        if (HasFailure()) {
            ADD_FAILURE() << position << " depth " << depth;
            return;
        }
    }
    EXPECT_GT(solutions, positions / 2);  // the sample must hold solutions to replay
}

}  // namespace
}  // namespace marvelon_test
