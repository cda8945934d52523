// The pruned search against the plain enumeration: the same solutions, line
// by line and in the same order, on the built-in problems and on random
// positions with random conditions; and the memory of positions without
// solution telling positions apart.
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "conditions.h"
#include "menus.h"
#include "moves.h"
#include "position.h"
#include "memory.h"
#include "pruning.h"
#include "search.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

// The sanitizer build runs a smaller sample of random positions.
#ifdef MARVELON_SMALL_SAMPLE
constexpr int RANDOM_POSITIONS = 60;
#else
constexpr int RANDOM_POSITIONS = 300;
#endif

// Everything a problem is solved with, as the menus would set it.
struct Problem {
    std::string position;
    int depth;
    bool nightrider;
    std::int8_t movemating, matecaptured;
    int condition_square;
    std::int8_t condition_content;
    int mating_square;
    std::int8_t mating_allowance;
    int mated_square;
    std::int8_t mated_allowance;
};

std::string describe(const Problem& p) {
    return p.position + " depth " + std::to_string(p.depth) + (p.nightrider ? " nightrider" : "") +
           " movemating " + std::to_string(p.movemating) + " matecaptured " + std::to_string(p.matecaptured) +
           " square " + std::to_string(p.condition_square) + "=" + std::to_string(p.condition_content) +
           " mating tracker " + std::to_string(p.mating_square) + "/" + std::to_string(p.mating_allowance) +
           " mated tracker " + std::to_string(p.mated_square) + "/" + std::to_string(p.mated_allowance);
}

class PruningTest : public SolverTest {
protected:
    // The solution lines of one solve of the problem, pruned or plain; the
    // moves searched are left in `moves`.
    std::string solutions_of(const Problem& p, SearchMode mode, int threads, std::uint64_t& moves) {
        problem_state.knight_slide_flag = p.nightrider ? KNIGHT_RIDES : KNIGHT_LEAPS;
        if (read_position(problem_state, p.position.c_str()) != PositionError::NONE) return "refused";
        first_depth = last_depth = static_cast<std::int8_t>(p.depth);
        movemating_piece = p.movemating;
        matecaptured_piece = p.matecaptured;
        condition_square = p.condition_square;
        condition_content = p.condition_content;
        mating_side_square = p.mating_square;
        mating_side_allowance = p.mating_allowance;
        mated_side_square = p.mated_square;
        mated_side_allowance = p.mated_allowance;
        search_options.mode = mode;
        search_options.threads = threads;
        static const std::string returns(1 << 20, '\n');  // page breaks and the closing Press RETURN
        type(returns.c_str());
        printed();
        solve();
        moves = problem_state.moves_searched;
        return solution_lines(printed());
    }

    // The searches checked against a reference: the pruned and the
    // goal-directed walk, each on one thread and on more (three threads on
    // two cores interleave the subtrees more than two would).
    struct Way {
        SearchMode mode;
        int threads;
        const char* name;
    };

    // Solves the problem with the reference and every other way; returns the
    // number of solutions compared.
    int compare(const Problem& p, SearchMode reference = SearchMode::EXHAUSTIVE) {
        static constexpr Way ways[] = {{SearchMode::PRUNED, 1, "pruned"},
                                       {SearchMode::GOAL_DIRECTED, 1, "goal-directed"},
                                       {SearchMode::PRUNED, 2, "pruned, 2 threads"},
                                       {SearchMode::GOAL_DIRECTED, 3, "goal-directed, 3 threads"}};
        std::uint64_t reference_moves = 0;
        const std::string expected = solutions_of(p, reference, 1, reference_moves);
        for (const Way& way : ways) {
            if (way.mode == reference && way.threads == 1) continue;
            std::uint64_t moves = 0;
            EXPECT_EQ(solutions_of(p, way.mode, way.threads, moves), expected) << way.name << ": " << describe(p);
            if (reference == SearchMode::EXHAUSTIVE && way.threads == 1) {
                EXPECT_LE(moves, reference_moves) << describe(p);
            }
        }
        return count_lines(expected);
    }

    // The first `limit` solutions of the helpmate in `depth` plies from the
    // position, one line each (squares and to-bytes), through the search's
    // entry point.
    static std::string lines_of(const std::string& position, int depth, SearchMode mode, int threads, int limit) {
        struct Lines : SolutionSink {
            std::string text;
            void solution(const LineMove* moves, int count) override {
                for (int i = 0; i < count; ++i)
                    text += std::to_string(moves[i].from) + "-" + std::to_string(moves[i].to_byte) + " ";
                text += "\n";
            }
        } lines;
        if (read_position(problem_state, position.c_str()) != PositionError::NONE) return "refused";
        marvelon::Problem problem;
        problem.position = &problem_state;
        problem.plies = depth;
        problem.mode = mode;
        problem.threads = threads;
        problem.solution_limit = limit;
        solve_problem(problem, lines);
        return lines.text;
    }

    static int count_lines(const std::string& text) {
        int lines = 0;
        for (const char character : text) lines += character == '\n';
        return lines;
    }
};

Problem plain_problem(const std::string& position, int depth) {
    return {position, depth, false, ANY_PIECE, ANY_PIECE, NO_SQUARE, 0, NO_SQUARE, 99, NO_SQUARE, 99};
}

TEST_F(PruningTest, BuiltInProblemsGiveThePlainSolutionsInOrder) {
    for (const BuiltInProblem& problem : built_in_problems) {
        if (problem.depth == 0) continue;
        Problem p = plain_problem(problem.position, problem.depth);
        p.nightrider = problem.key == '9';
        EXPECT_GT(compare(p), 0) << problem.key;
    }
}

// Typed problems where castling and en passant decide the lines: the rook
// that castles into the mating square, the pawn taken en passant right after
// its double step, and positions with castling rights that have no mate in
// time; besides, a mate by unmasking a checker that stood on its place
// all along, and a proof that needs the king at home in a blocker's way.
// From five plies on the goal-directed bounds are at work.
TEST_F(PruningTest, TypedProblemsWithCastlingAndEnPassantGiveThePlainSolutionsInOrder) {
    const struct {
        const char* position;
        int depth;
        const char* shows;  // a move some solution makes ("" for none)
    } typed[] = {
        {"8/2pN4/p7/kP5R/8/1K6/8/8/b", 2, "b5xc6"},  // 1...c5 2.bxc6 e.p. mate
        {"8/2pN4/p7/kP5R/8/1K6/8/8/b", 6, "b5xc6"},
        {"4k3/8/8/8/8/8/8/4K2R/b", 6, ""},
        {"5k2/8/8/8/8/8/8/R3K3/w", 5, ""},
        {"r3k3/8/8/8/8/8/8/6K1/b", 5, ""},
        {"4k2r/3p4/8/8/8/8/8/K7/w", 6, ""},
        {"6bk/p6p/8/4N3/8/8/8/B4K2/w", 5, "Ne5-d3  #"},  // the knight unmasks the bishop that stood there all along
        {"2r1k3/8/2n5/8/2K5/8/8/5B2/w", 5, ""},          // the king at home stands in the rook's way to f8
#ifndef MARVELON_SMALL_SAMPLE
        {"8/8/8/8/3b1Bp1/p4k2/r7/R2NK2R/w", 5, "Ke1-g1  #"},  // built-in problem 3 with White to move: 0-0 mates
#endif
    };
    for (const auto& problem : typed) {
        const Problem p = plain_problem(problem.position, problem.depth);
        const int solutions = compare(p);
        std::uint64_t moves = 0;
        const std::string lines = solutions_of(p, SearchMode::GOAL_DIRECTED, 1, moves);
        EXPECT_EQ(solutions == 0, *problem.shows == '\0') << describe(p);
        EXPECT_NE(lines.find(problem.shows), std::string::npos) << describe(p);
    }
}

// The H#6 is compared at the depths the plain enumeration gets through in a
// test (its full twelve plies only the pruned search reaches); at the odd
// depths Black mates the walled-in white king in many ways.
TEST_F(PruningTest, HelpmateInSixGivesThePlainSolutionsAtLowerDepths) {
#ifdef MARVELON_SMALL_SAMPLE
    const int depths[] = {3, 6, 7};
#else
    const int depths[] = {3, 6, 7, 8};
#endif
    int solutions = 0;
    for (const int depth : depths) solutions += compare(plain_problem(find_built_in_problem('7')->position, depth));
    EXPECT_GT(solutions, 10);
}

int random_square(std::mt19937& random) {
    return square_at(static_cast<int>(random() % 8) + 1, static_cast<int>(random() % 8) + 1);
}

// Conditions typed as a user would: a piece number or "any", a square and
// content, trackers with small allowances; each only now and then.
void add_random_conditions(Problem& p, std::mt19937& random) {
    static const std::int8_t movemating[] = {2, 3, 4, 5, 6, 7};
    static const std::int8_t captured[] = {0, 2, 3, 4, 5, 6};
    if (random() % 4 == 0) p.movemating = movemating[random() % 6];
    if (random() % 5 == 0) p.matecaptured = captured[random() % 6];
    if (random() % 6 == 0) {
        p.condition_square = random_square(random);
        p.condition_content = static_cast<std::int8_t>(static_cast<int>(random() % 15) - 7);
    }
    if (random() % 4 == 0) {
        p.mating_square = random_square(random);
        p.mating_allowance = static_cast<std::int8_t>(random() % 3);
    }
    if (random() % 4 == 0) {
        p.mated_square = random_square(random);
        p.mated_allowance = static_cast<std::int8_t>(random() % 3);
    }
    p.nightrider = random() % 5 == 0;
}

TEST_F(PruningTest, RandomPositionsWithRandomConditionsGiveThePlainSolutions) {
    std::mt19937 random(4711);
    int compared = 0;
    int solutions = 0;
    int depths_with_solutions[7] = {};
    // The sample goes on until every depth has had solutions to compare
    // (within a bound).
    const auto every_depth_had_solutions = [&] {
        for (int depth = 2; depth <= 6; ++depth)
            if (depths_with_solutions[depth] == 0) return false;
        return true;
    };
    while (compared < RANDOM_POSITIONS || (!every_depth_had_solutions() && compared < 4 * RANDOM_POSITIONS)) {
        const int depth = 2 + compared % 5;
        static const int most_pieces[7] = {0, 0, 12, 8, 4, 2, 1};
        const int pieces = 1 + static_cast<int>(random() % most_pieces[depth]);
        Problem p = plain_problem(random_position(random, pieces), depth);
        add_random_conditions(p, random);
        problem_state.knight_slide_flag = p.nightrider ? KNIGHT_RIDES : KNIGHT_LEAPS;
        if (read_position(problem_state, p.position.c_str()) != PositionError::NONE) continue;
        const int found = compare(p);
        solutions += found;
        if (found > 0) ++depths_with_solutions[depth];
        ++compared;
        if (HasFailure()) break;
    }
    // The sample must hold solutions at every depth to compare them at all.
    EXPECT_GT(solutions, RANDOM_POSITIONS / 10);
    for (int depth = 2; depth <= 6; ++depth) EXPECT_GT(depths_with_solutions[depth], 0) << "depth " << depth;
}

// Helpmates of four to six moves (Black begins) in random positions of a few
// men. The plain enumeration of eight to twelve plies does not finish in a
// test, so the pruned walk on one thread, checked against it above, is the
// reference here; the goal-directed walk (on one thread and on three) must
// give its solutions line by line. The H#6 of built-in problem 7 joins them
// where the build is fast enough.
TEST_F(PruningTest, DeepHelpmatesGiveThePrunedSolutions) {
    std::mt19937 random(1913);
#ifdef MARVELON_SMALL_SAMPLE
    constexpr int per_depth = 3;
#else
    constexpr int per_depth = 6;
    EXPECT_EQ(compare(plain_problem(find_built_in_problem('7')->position, 12), SearchMode::PRUNED), 3);
#endif
    // Random positions have hundreds of solutions as often as not: the
    // first ones are compared, in order.
    constexpr int first_solutions = 25;
    int with_solutions = 0;
    int without_solutions = 0;
    for (const int depth : {8, 10, 12}) {
        for (int compared = 0; compared < per_depth;) {
            std::string position = random_position(random, 1 + static_cast<int>(random() % 2));
            position.back() = 'b';
            if (read_position(problem_state, position.c_str()) != PositionError::NONE) continue;
            const std::string expected = lines_of(position, depth, SearchMode::PRUNED, 1, first_solutions);
            EXPECT_EQ(lines_of(position, depth, SearchMode::GOAL_DIRECTED, 1, first_solutions), expected) << position;
            EXPECT_EQ(lines_of(position, depth, SearchMode::GOAL_DIRECTED, 3, first_solutions), expected) << position;
            ++(expected.empty() ? without_solutions : with_solutions);
            ++compared;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(with_solutions, 0);
    EXPECT_GT(without_solutions, 0);
}

// The benchmark's seeded set of random orthodox helpmates of 3 to 6 moves,
// with and without solutions, and its answer key from long runs of the
// pruned search: the goal-directed search on one thread and on two gives
// every line of the key, in order. The sanitizer build leaves out the four
// that take longest.
TEST_F(PruningTest, RandomSetGivesItsAnswerKey) {
    struct Keyed {
        std::string position;
        int moves = 0;
        std::string solutions;
    };
    std::vector<Keyed> set;
    std::ifstream file(MARVELON_RANDOM_SET);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("problem ", 0) == 0) {
            std::istringstream words(line.substr(8));
            set.emplace_back();
            words >> set.back().position >> set.back().moves;
        } else if (line.rfind("solution ", 0) == 0 && !set.empty()) {
            set.back().solutions += line.substr(9) + "\n";
        }
    }
    ASSERT_EQ(set.size(), 28u);
    int compared = 0;
    int with_solutions = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
#ifdef MARVELON_SMALL_SAMPLE
        if (i == 0 || i == 11 || i == 13 || i == 14) continue;
#endif
        const Problem p = plain_problem(set[i].position, 2 * set[i].moves);
        for (const int threads : {1, 2}) {
            std::uint64_t moves = 0;
            EXPECT_EQ(solutions_of(p, SearchMode::GOAL_DIRECTED, threads, moves), set[i].solutions)
                << "problem " << i << ", " << threads << " threads: " << describe(p);
        }
        ++compared;
        with_solutions += !set[i].solutions.empty();
    }
    // Helpmates with solutions and proofs that there are none, both.
    EXPECT_GE(3 * with_solutions, compared);
    EXPECT_GT(compared, with_solutions);
}

// Two positions with the same men can still differ in their future: plies
// left, castling rights, en passant, the trackers, or another search.
TEST_F(PruningTest, MemoryTellsApartWhatDecidesAPositionsFuture) {
    NoSolutionMemory memory(1);
    load("r3k2r/8/8/8/8/8/8/R3K2R/w");
    memory.start_search(1);
    PlyState& ply = problem_state.plies[0];
    ply.mating_tracker = {NO_SQUARE, 99};
    ply.mated_tracker = {NO_SQUARE, 99};
    memory.remember(position_key(problem_state, 4));
    EXPECT_TRUE(memory.knows(position_key(problem_state, 4)));
    EXPECT_FALSE(memory.knows(position_key(problem_state, 5)));
    const PlyState saved = ply;
    const struct {
        const char* change;
        void (*apply)(PlyState&);
    } changes[] = {
        {"castling", [](PlyState& p) { p.castling[BLACK_QUEENSIDE] = 0; }},
        {"en passant", [](PlyState& p) { p.en_passant_square = square_at(5, 6); }},
        {"mating tracker square", [](PlyState& p) { p.mating_tracker.square = E1; }},
        {"mating tracker allowance", [](PlyState& p) { p.mating_tracker.allowance = 98; }},
        {"mated tracker square", [](PlyState& p) { p.mated_tracker.square = E8; }},
        {"mated tracker allowance", [](PlyState& p) { p.mated_tracker.allowance = 0; }},
    };
    for (const auto& change : changes) {
        change.apply(ply);
        EXPECT_FALSE(memory.knows(position_key(problem_state, 4))) << change.change;
        ply = saved;
    }
    EXPECT_TRUE(memory.knows(position_key(problem_state, 4)));
    // A rook on another square.
    load("r3k2r/8/8/8/8/8/8/R3K1R1/w");
    EXPECT_FALSE(memory.knows(position_key(problem_state, 4)));
    load("r3k2r/8/8/8/8/8/8/R3K2R/w");
    problem_state.plies[0].mating_tracker = {NO_SQUARE, 99};
    problem_state.plies[0].mated_tracker = {NO_SQUARE, 99};
    EXPECT_TRUE(memory.knows(position_key(problem_state, 4)));
    memory.start_search(2);  // a new search forgets
    EXPECT_FALSE(memory.knows(position_key(problem_state, 4)));
}

// A key holds the men of a full board of 32; the men of the last squares
// count as much as the first. A typed position of more men is never
// mistaken for another: it is not kept at all.
TEST_F(PruningTest, MemoryTellsApartFullBoardsAndKeepsNoneFuller) {
    NoSolutionMemory memory(1);
    memory.start_search(1);
    const auto remembered = [&](const char* position) {
        load(position);
        memory.remember(position_key(problem_state, 4));
    };
    const auto known = [&](const char* position) {
        load(position);
        return memory.knows(position_key(problem_state, 4));
    };
    remembered("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w");
    EXPECT_TRUE(known("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"));
    EXPECT_FALSE(known("rnbqkbnn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"));  // the 32nd man another
    EXPECT_FALSE(known("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/NNBQKBNR/w"));  // the first man another
    remembered("rnbqkbnr/pppppppp/8/8/8/P7/PPPPPPPP/RNBQKBNR/w");
    EXPECT_FALSE(known("rnbqkbnr/pppppppp/8/8/8/P7/PPPPPPPP/RNBQKBNR/w"));
    EXPECT_FALSE(known("rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR/w"));
}

}  // namespace
}  // namespace marvelon_test
