// Stipulations beyond the plain helpmate: helpmates of a half-move more,
// series helpmates, helpstalemates and set play. Their rules in make move,
// the searches (pruned and exhaustive) against a plain reference solver on
// random positions, and positions whose solutions were worked out by hand.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "moves.h"
#include "condition_text.h"
#include "notation.h"
#include "position.h"
#include "position_text.h"
#include "problem.h"
#include "reference_solver.h"
#include "search.h"
#include "solver_fixture.h"
#include "stipulation.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

#ifdef MARVELON_SMALL_SAMPLE
constexpr int POSITIONS_PER_STIPULATION = 20;
#else
constexpr int POSITIONS_PER_STIPULATION = 100;
#endif
// Each stipulation must have this many positions with solutions in the
// sample (the sample grows until it has, within a bound).
constexpr int POSITIONS_WITH_SOLUTIONS = 3;

Stipulation stipulation_of(const char* text) {
    Stipulation stipulation;
    std::string error;
    EXPECT_TRUE(read_stipulation(text, stipulation, error)) << text << ": " << error;
    return stipulation;
}

TEST(StipulationText, ReadsWhatComposersWrite) {
    const struct {
        const char* text;
        int plies;
        int first;
        const char* written;
    } cases[] = {
        {"h#2", 4, BLACK, "H#2"},        {"H#2.5", 5, WHITE, "H#2.5"},   {"h#0.5", 1, WHITE, "H#0.5"},
        {"ser-h#5", 6, BLACK, "Ser-H#5"}, {"Ser-H=3", 4, BLACK, "Ser-H=3"}, {"h=1", 2, BLACK, "H=1"},
        {"H=1.5", 3, WHITE, "H=1.5"},    {"h#16", 32, BLACK, "H#16"},     {"ser-h#31", 32, BLACK, "Ser-H#31"},
    };
    for (const auto& test : cases) {
        const Stipulation stipulation = stipulation_of(test.text);
        EXPECT_EQ(plies_of(stipulation), test.plies) << test.text;
        EXPECT_EQ(usual_first_side(stipulation), test.first) << test.text;
        EXPECT_EQ(stipulation_text(stipulation), test.written) << test.text;
    }
    for (const char* wrong : {"", "#2", "s#2", "h#", "h#x", "h#2.4", "h#2.", "ser-h#2.5", "h#0", "ser-h#0", "h#17",
                              "h#16.5", "ser-h#32", "hh#2", "h#2 ", "h#9999"}) {
        Stipulation stipulation;
        std::string error;
        EXPECT_FALSE(read_stipulation(wrong, stipulation, error)) << wrong;
        EXPECT_NE(error.find("stipulation"), std::string::npos) << wrong << ": " << error;
    }
}

TEST(StipulationText, SetPlayHasTheOtherSideBeginOneHalfMoveShorter) {
    Stipulation set_play;
    ASSERT_TRUE(set_play_of(stipulation_of("h#2"), set_play));
    EXPECT_EQ(stipulation_text(set_play), "H#1.5");
    ASSERT_TRUE(set_play_of(stipulation_of("h=2.5"), set_play));
    EXPECT_EQ(stipulation_text(set_play), "H=2");
    ASSERT_TRUE(set_play_of(stipulation_of("h#1"), set_play));
    EXPECT_EQ(stipulation_text(set_play), "H#0.5");
    EXPECT_FALSE(set_play_of(stipulation_of("h#0.5"), set_play));
    EXPECT_FALSE(set_play_of(stipulation_of("ser-h#3"), set_play));
}

// The solutions as the reference solver writes them.
class LineCollector : public SolutionSink {
public:
    void solution(const LineMove* moves, int count) override {
        std::string line;
        for (int ply = 0; ply < count; ++ply)
            line += std::to_string(moves[ply].from) + "-" + std::to_string(moves[ply].to_byte) + " ";
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// The solutions in the problem world's notation.
class AlgebraicPrinter : public SolutionSink {
public:
    explicit AlgebraicPrinter(const LineContext& context) : context_(context) {}
    void solution(const LineMove* moves, int count) override {
        print_solution_line(moves, count, LineStyle::ALGEBRAIC, context_);
    }

private:
    LineContext context_;
};

// How a search is run: its mode and its threads.
struct SearchRun {
    SearchMode mode;
    int threads;
    const char* name;
};
constexpr SearchRun SEARCH_RUNS[] = {
    {SearchMode::EXHAUSTIVE, 1, "exhaustive"},
    {SearchMode::PRUNED, 1, "pruned"},
    {SearchMode::GOAL_DIRECTED, 1, "goal-directed"},
    {SearchMode::GOAL_DIRECTED, 2, "goal-directed on 2 threads"},
    {SearchMode::PRUNED, 3, "pruned on 3 threads"},
};

SearchOptions options_of(const SearchRun& run) {
    SearchOptions options;
    options.mode = run.mode;
    options.threads = run.threads;
    options.memory_megabytes = 1;
    return options;
}

class StipulationTest : public SolverTest {
protected:
    // Sets the position up for the stipulation; the side to move comes from
    // the position when it gives one.
    void set_up(const std::string& position, const Stipulation& stipulation) {
        ProblemStatement problem;
        bool side_given = false;
        std::string error;
        ASSERT_TRUE(read_position_text(position, problem.position, side_given, error)) << position << ": " << error;
        if (!side_given) problem.position.side = usual_first_side(stipulation);
        problem.stipulation = stipulation;
        ASSERT_EQ(set_up_problem(problem, problem_, error), ProblemFault::NONE) << position << ": " << error;
    }

    // The solutions written as the reference solver writes them.
    std::vector<std::string> solutions(const Stipulation& stipulation, const SearchRun& run = SEARCH_RUNS[1]) {
        LineCollector collector;
        run_problem(problem_, stipulation, options_of(run), 0, collector);
        return collector.lines;
    }

    // The reference solver's solutions of the position set up last.
    std::vector<std::string> reference(const Stipulation& stipulation) const {
        const PlayRules rules = play_rules_of(stipulation);
        return reference_solutions(*problem_.position, {rules.goal, rules.series_moves, plies_of(stipulation)});
    }

    // The solutions in the problem world's notation.
    std::string algebraic(const std::string& position, const char* stipulation_text_given) {
        const Stipulation stipulation = stipulation_of(stipulation_text_given);
        set_up(position, stipulation);
        LineContext context;
        context.goal = stipulation.goal;
        context.mating_side = mating_side_of(stipulation, problem_.position->side_to_move);
        printed();
        AlgebraicPrinter printer(context);
        run_problem(problem_, stipulation, options_of(SEARCH_RUNS[3]), 0, printer);
        return printed();
    }

    // Loads the position for a series of `moves` moves of the side to move
    // and a last move at `depth`, made move by move; no trackers.
    SearchState& load_series(const char* position, int moves, int depth) {
        load(position);
        SearchState& s = problem_state;
        s.plies[0].mating_tracker = s.plies[0].mated_tracker = {NO_SQUARE, 99};
        s.play_rules.series_moves = moves;
        s.target_depth = depth;
        s.mating_side = -s.side_to_move;
        return s;
    }

    SetUpProblem problem_;
};

// A move of the series side that checks before the last move of the series
// is refused: the other side would have to answer and has no move. The last
// one may check.
TEST_F(StipulationTest, SeriesSideChecksOnlyWithItsLastMove) {
    SearchState& s = load_series("4k2r/8/8/8/8/8/8/4K3/b", 3, 4);
    EXPECT_TRUE(make(sq("h8"), sq("h1")));  // Rh1+ as the first of three
    take_back(s);
    EXPECT_FALSE(make(sq("h8"), sq("h2")));
    EXPECT_EQ(s.side_to_move, BLACK);  // Black moves again
    EXPECT_TRUE(make(sq("h2"), sq("h1")));  // the second of three
    take_back(s);
    EXPECT_FALSE(make(sq("h2"), sq("g2")));
    EXPECT_FALSE(make(sq("g2"), sq("g1")));  // the last may check
    EXPECT_EQ(s.side_to_move, WHITE);
    EXPECT_TRUE(s.plies[2].gave_check);
    take_back(s);
    take_back(s);
    take_back(s);
    EXPECT_EQ(s.board[sq("h8")], -ROOK);
    EXPECT_EQ(s.side_to_move, BLACK);
    EXPECT_EQ(s.current_ply, 0);
}

// In a series the side that made a double step moves again: nobody may take
// en passant, least of all its own pawn beside it.
TEST_F(StipulationTest, SeriesDoubleStepLeavesNoEnPassantSquare) {
    SearchState& s = load_series("4k3/3pp3/8/8/8/8/8/4K3/b", 3, 4);
    EXPECT_FALSE(make(sq("e7"), sq("e5")));
    EXPECT_EQ(s.plies[1].en_passant_square, 0);
    EXPECT_LT(find_move(sq("d7"), sq("e6")), 0);
    EXPECT_GE(find_move(sq("d7"), sq("d5")), 0);
    take_back(s);
}

// A random position for a play in which `weak` is mated or stalemated: its
// king alone or with a pawn or knight, the other side's king with one to
// three men. The men are mirrored to the other colours now and then.
std::string lopsided_position(std::mt19937& random, int weak, int first) {
    static const char strong_kinds[] = "QRBNPRNP";
    static const char weak_kinds[] = "PN";
    std::string cells(64, '1');
    const auto place = [&](char man) {
        const bool pawn = man == 'P' || man == 'p';
        for (;;) {
            const int cell = static_cast<int>(random() % 64);
            if (cells[cell] == '1' && (!pawn || (cell >= 8 && cell < 56))) {
                cells[cell] = man;
                return;
            }
        }
    };
    const auto coloured = [&](char man, int side) { return side == WHITE ? man : static_cast<char>(man + 'a' - 'A'); };
    place(coloured('K', -weak));
    place(coloured('K', weak));
    const int strong_men = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < strong_men; ++i) place(coloured(strong_kinds[random() % 8], -weak));
    if (random() % 2) place(coloured(weak_kinds[random() % 2], weak));
    std::string text;
    for (int rank = 7; rank >= 0; --rank) text += cells.substr(static_cast<std::size_t>(rank) * 8, 8) + "/";
    return text + (first == WHITE ? "w" : "b");
}

// The searches (every mode, one thread and more) against the reference
// solver, line by line and in order, on random positions with either side
// to move. Each stipulation must have solutions in the sample. H#2.5 and
// Ser-H#4 are long enough for the goal-directed bounds; the largest trees
// get a smaller sample.
TEST_F(StipulationTest, RandomPositionsGiveTheReferenceSolutions) {
    std::mt19937 random(20240611);
    const struct {
        const char* kind;
        int positions;
    } kinds[] = {
        {"h#1.5", POSITIONS_PER_STIPULATION},   {"h=1", POSITIONS_PER_STIPULATION},
        {"h=2", POSITIONS_PER_STIPULATION},     {"h=1.5", POSITIONS_PER_STIPULATION},
        {"ser-h#2", POSITIONS_PER_STIPULATION}, {"ser-h#3", POSITIONS_PER_STIPULATION},
        {"ser-h#4", POSITIONS_PER_STIPULATION}, {"ser-h=2", POSITIONS_PER_STIPULATION},
        {"ser-h=3", POSITIONS_PER_STIPULATION}, {"h#2", POSITIONS_PER_STIPULATION},
        {"h#2.5", POSITIONS_PER_STIPULATION / 5},
    };
    for (const auto& [kind, positions] : kinds) {
        const Stipulation stipulation = stipulation_of(kind);
        int compared = 0;
        int with_solutions = 0;
        while (compared < positions || (with_solutions < POSITIONS_WITH_SOLUTIONS && compared < 10 * positions)) {
            // Colours reversed now and then: the other side begins.
            const int first = random() % 4 == 0 ? -usual_first_side(stipulation) : usual_first_side(stipulation);
            const std::string position =
                lopsided_position(random, -mating_side_of(stipulation, first), first);
            if (read_position(problem_state, position.c_str()) != PositionError::NONE) continue;
            ++compared;
            set_up(position, stipulation);
            const std::vector<std::string> expected = reference(stipulation);
            for (const SearchRun& run : SEARCH_RUNS)
                EXPECT_EQ(solutions(stipulation, run), expected) << kind << " " << position << " " << run.name;
            if (!expected.empty()) ++with_solutions;
            if (HasFailure()) return;
        }
        EXPECT_GE(with_solutions, POSITIONS_WITH_SOLUTIONS) << kind;
    }
}

// With conditions the pruned search must still give the plain enumeration's
// solutions: its filters must not drop a stalemate or a series.
TEST_F(StipulationTest, ConditionsGiveThePlainSolutions) {
    std::mt19937 random(31337);
    const char* kinds[] = {"h#1.5", "h=1.5", "h=2", "ser-h#2", "ser-h#3", "ser-h=3"};
    const char pieces[] = "KQRBSP";
    int with_solutions = 0;
    for (int trial = 0; trial < 3 * POSITIONS_PER_STIPULATION; ++trial) {
        const Stipulation stipulation = stipulation_of(kinds[trial % 6]);
        const int first = usual_first_side(stipulation);
        const std::string position = lopsided_position(random, -mating_side_of(stipulation, first), first);
        if (read_position(problem_state, position.c_str()) != PositionError::NONE) continue;
        ProblemStatement problem;
        bool side_given = false;
        std::string error;
        ASSERT_TRUE(read_position_text(position, problem.position, side_given, error)) << error;
        problem.stipulation = stipulation;
        ConditionSet& conditions = problem.conditions;
        if (random() % 3 == 0) read_condition(std::string("mate-by=") + pieces[random() % 6], conditions, error);
        if (random() % 4 == 0) read_condition("mate-captures=nothing", conditions, error);
        if (random() % 4 == 0) {
            const int square = square_at(static_cast<int>(random() % 8) + 1, static_cast<int>(random() % 8) + 1);
            if (problem.position.board[square] != EMPTY)
                read_condition("free=" + square_name(square) + ":" + std::to_string(random() % 3), conditions, error);
        }
        if (set_up_problem(problem, problem_, error) != ProblemFault::NONE) continue;
        const std::vector<std::string> expected = solutions(stipulation, SEARCH_RUNS[0]);
        for (const SearchRun& run : SEARCH_RUNS)
            EXPECT_EQ(solutions(stipulation, run), expected) << kinds[trial % 6] << " " << position << " " << run.name;
        if (!expected.empty()) ++with_solutions;
        if (HasFailure()) return;
    }
    EXPECT_GE(with_solutions, POSITIONS_WITH_SOLUTIONS);
}

// White Kd4 blocks the line of Ba1 to the black king on h8, which the
// bishop g8 and the pawn h7 wall in: a king move off the line that the
// bishop g8 does not cover (c5, e4, e3, d3) mates, and so does Kxc5 after
// c7-c5 has given check. As the first of two series moves c7-c5 may not
// check, as the last it may.
TEST_F(StipulationTest, SeriesSideMayCheckWithItsLastMoveOnly) {
    const char* position = "6bk/2p4p/8/8/3K4/8/8/B7 b - -";
    EXPECT_EQ(algebraic(position, "ser-h#1"),
              "1.c7-c6 Kd4-c5#\n1.c7-c6 Kd4-e4#\n1.c7-c6 Kd4-e3#\n1.c7-c6 Kd4-d3#\n"
              "1.c7-c5+ Kd4xc5#\n1.c7-c5+ Kd4-e4#\n1.c7-c5+ Kd4-e3#\n1.c7-c5+ Kd4-d3#\n");
    std::string checking_on_c5;
    std::istringstream lines(algebraic(position, "ser-h#2"));
    for (std::string line; std::getline(lines, line);)
        if (line.find("-c5+") != std::string::npos) checking_on_c5 += line + "\n";
    EXPECT_EQ(checking_on_c5,
              "1.c7-c6 2.c6-c5+ Kd4xc5#\n1.c7-c6 2.c6-c5+ Kd4-e4#\n"
              "1.c7-c6 2.c6-c5+ Kd4-e3#\n1.c7-c6 2.c6-c5+ Kd4-d3#\n");
    for (const char* stipulation : {"ser-h#2", "ser-h#3"}) {
        set_up(position, stipulation_of(stipulation));
        const std::vector<std::string> expected = reference(stipulation_of(stipulation));
        for (const SearchRun& run : SEARCH_RUNS)
            EXPECT_EQ(solutions(stipulation_of(stipulation), run), expected) << stipulation << " " << run.name;
        EXPECT_FALSE(expected.empty()) << stipulation;
    }
}

// Each line checked by hand (the reasons are in the comments).
TEST_F(StipulationTest, HandVerifiedSolutions) {
    const struct {
        const char* position;
        const char* stipulation;
        const char* solutions;
    } cases[] = {
        // White Kf6 Rb1, Black Kh8, White begins: the king takes g7 or g8
        // from the black king, which must step into the rook's line.
        {"7k/8/5K2/8/8/8/8/1R6 w - -", "h#1.5",
         "1...Kf6-f7 2.Kh8-h7 Rb1-h1#\n"
         "1...Kf6-g6 2.Kh8-g8 Rb1-b8#\n"},
        // The black king in check from h1 has only b8; of the queen's moves
        // only Qc6 covers a8 and c8 without checking on b8.
        {"k7/8/1K6/8/8/8/8/7Q b - -", "h=1", "1.Ka8-b8 Qh1-c6=\n"},
        // White to move stalemates at once: the king steps aside, or the
        // queen covers a7, b7 and b8 from c7 without a check.
        {"k7/8/1Q6/8/8/8/8/7K w - -", "h=0.5",
         "1...Kh1-g1=\n1...Kh1-g2=\n1...Kh1-h2=\n1...Qb6-c7=\n"},
        // Ra8 mates the king on g8 or h8; in three moves it can end only on
        // g8, by f8 or h8.
        {"7k/8/6K1/8/8/8/8/R7", "ser-h#3",
         "1.Kh8-g8 2.Kg8-f8 3.Kf8-g8 Ra1-a8#\n"
         "1.Kh8-g8 2.Kg8-h8 3.Kh8-g8 Ra1-a8#\n"},
        // Black's only men that move are the c- and h-pawns (h7-h5 is
        // blocked, the king is walled in while b5 stands guarded). The
        // b-pawn's capture opens the rank for the rook; after c7-c5 the
        // king may take b5. A double step as the last of the series allows
        // the capture en passant; c7-c5 followed by h7-h6 does not.
        {"8/2pN3p/p7/kP5R/8/1K6/8/8", "ser-h#2",
         "1.c7-c6 2.h7-h6 b5xc6#\n"
         "1.c7-c5 2.Ka5xb5 Rh5xc5#\n"
         "1.h7-h6 2.c7-c6 b5xc6#\n"
         "1.h7-h6 2.c7-c5 b5xc6 e.p.#\n"},
    };
    for (const auto& test : cases) EXPECT_EQ(algebraic(test.position, test.stipulation), test.solutions) << test.position;
}

}  // namespace
}  // namespace marvelon_test
