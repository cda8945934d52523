// Shared test fixture and helpers for the solver tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace marvelon_test {

// Every test starts from the start-up state of the solver, with its output
// captured in a file and its input taken from a text the test gives.
class SolverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Feeds the text to the solver's input readers.
    void type(const char* text);
    // Everything printed since the test started (or since the last call).
    std::string printed();
    // Reads a position string, failing the test if it is refused.
    void load(const char* position);
    // Index of the move from -> to_byte in the list of the current ply, -1
    // when it is not there.
    int find_move(int from, int to_byte) const;
    // Makes the move from -> to_byte of the current ply's list.
    bool make(int from, int to_byte);

private:
    std::FILE* capture_ = nullptr;
    std::string typed_;
};

// Square index of a square name such as "e4".
int sq(const char* name);

// A random position of the two kings and `pieces` other men, either side to
// move (every other one has no riders: pawns and knights only; now and then
// a king and rook stand at home, for castling).
std::string random_position(std::mt19937& random, int pieces);

// What the real program printed for the scripted input, and how it ended.
struct ProgramRun {
    std::string output;
    int exit_status;
};
// The arguments are put on the command line as they are (no quoting).
ProgramRun run_marvelon(const std::string& input, const std::string& arguments = "");

// The output with the seconds and moves-per-second figures masked, since
// they change from run to run.
std::string mask_times(const std::string& output);

// The solution lines (those ending in '#' or, for a stalemate, '='), in the
// order printed.
std::string solution_lines(const std::string& output);

// The output with the figures of the command line's summary lines masked:
// "2 solutions, 1371 positions, 0.01 s" becomes "2 solutions, <figures>".
std::string mask_summary_figures(const std::string& output);

// The number of positions in the output's last summary line, -1 if none.
long positions_in(const std::string& output);

}  // namespace marvelon_test
