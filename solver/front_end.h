// The front end beside the menus: one problem given on the command line, or
// every problem of some problem files, solved without a question asked. It
// prints the solutions one line each and a summary line per play, and ends
// with an exit status: SOLVED when every play had a solution, NO_SOLUTION
// when one had none, BAD_INPUT when something could not be read or solved.
#pragma once

#include <string>
#include <vector>

#include "condition_text.h"
#include "notation.h"
#include "search.h"

namespace marvelon {

constexpr int SOLVED = 0;
constexpr int NO_SOLUTION = 1;
constexpr int BAD_INPUT = 2;

// What the command line asks of every problem.
struct FrontEndOptions {
    LineStyle style = LineStyle::SOLVER;
    bool nightrider = false;  // every knight is a nightrider
    ConditionSet conditions;
    bool set_play = false;
    int max_solutions = 0;  // 0: all
    SearchOptions search;   // mode, threads and memory of every search
};

// Solves the position (a FEN, marvelon's own string or a board field) with
// the stipulation. Messages about bad input go to the error stream.
int solve_given_problem(const std::string& position, const std::string& stipulation, const FrontEndOptions& options);

// Solves every problem of the files, one after the other. A file that cannot
// be read is reported on the error stream; everything else on the output.
int solve_problem_files(const std::vector<std::string>& files, const FrontEndOptions& options);

// Solves the problems of a file's text; `name` names the file in the report.
int solve_problem_text(const std::string& text, const std::string& name, const FrontEndOptions& options);

}  // namespace marvelon
