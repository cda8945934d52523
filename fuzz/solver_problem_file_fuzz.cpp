// The problem-file front end fed any bytes as a file: the reader, the twins
// applied to the diagram, every position and condition set up, the set
// play, the solutions written in both notations, on one thread or two.
// Nothing may read or write
// outside the solver's tables, and the reader must come to an end.
//
// A problem may ask for a search of hours; the link of this target takes
// the search over (fuzz/CMakeLists.txt, --wrap) and runs it only up to
// three half-moves, which keeps every path of the front end in play.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "front_end.h"
#include "output.h"
#include "search.h"
#include "startup.h"

using namespace marvelon;

namespace {

constexpr int DEEPEST_SEARCH = 3;
constexpr size_t INPUT_LIMIT = 1 << 16;

}  // namespace

extern "C" {

// The wrapped function is a C++ one: both names return its report the C++
// way, whatever the C linkage of their names suggests.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
SearchReport __real__ZN8marvelon13solve_problemERKNS_7ProblemERNS_12SolutionSinkE(const Problem& problem,
                                                                                   SolutionSink& sink);

SearchReport __wrap__ZN8marvelon13solve_problemERKNS_7ProblemERNS_12SolutionSinkE(const Problem& problem,
                                                                                   SolutionSink& sink) {
    if (problem.plies > DEEPEST_SEARCH) return SearchReport{};
    return __real__ZN8marvelon13solve_problemERKNS_7ProblemERNS_12SolutionSinkE(problem, sink);
}
#pragma clang diagnostic pop

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (size < 1) return 0;
    const size_t length = size - 1 < INPUT_LIMIT ? size - 1 : INPUT_LIMIT;
    const std::string text(reinterpret_cast<const char*>(data) + 1, length);

    output_to(nowhere);
    errors_to(nowhere);
    reset_solver_state();
    // The first byte chooses the command line's options.
    FrontEndOptions options;
    options.style = data[0] & 1 ? LineStyle::ALGEBRAIC : LineStyle::SOLVER;
    options.nightrider = (data[0] & 2) != 0;
    options.set_play = (data[0] & 4) != 0;
    options.max_solutions = data[0] >> 4;
    options.search.threads = data[0] & 8 ? 2 : 1;
    options.search.memory_megabytes = 1;
    solve_problem_text(text, "fuzz", options);
    return 0;
}

}  // extern "C"
