/*
 * Runs the solver for tests in two ways: inside the test process, with output captured in a
 * temporary file and input taken from a string, or as a separate program through the shell. In a
 * fixture test, load sets the position, type supplies the keys before the code that reads them,
 * and printed collects the output afterwards. The remaining functions make random positions and
 * reduce printed text to the parts a test can compare.
 */
#include "solver_fixture.h"

#include <sys/wait.h>

#include <fstream>
#include <algorithm>
#include <sstream>

#include "input.h"
#include "output.h"
#include "position.h"
#include "moves.h"
#include "startup.h"

namespace marvelon_test {

using namespace marvelon;

void SolverTest::SetUp() {
    capture_ = std::tmpfile();
    ASSERT_NE(capture_, nullptr);
    output_to(capture_);
    input_from_text("");
    reset_solver_state();
}

void SolverTest::TearDown() {
    // The output leaves the capture file before it is closed, so nothing can print to a closed
    // stream.
    output_to(stdout);
    input_from_stdin();
    std::fclose(capture_);
}

void SolverTest::type(const char* text) {
    // The member keeps its own copy, so the text outlives the caller's buffer until the next call
    // overwrites it.
    typed_ = text;
    input_from_text(typed_.c_str());
}

// Returns what was printed since the last call: the file is read from its start, then exchanged
// for an empty one. Nothing may print between the close and the new output_to.
std::string SolverTest::printed() {
    std::fflush(capture_);
    std::rewind(capture_);
    std::string text;
    for (int character = std::fgetc(capture_); character != EOF; character = std::fgetc(capture_))
        text.push_back(static_cast<char>(character));
    std::fclose(capture_);
    capture_ = std::tmpfile();
    output_to(capture_);
    return text;
}

void SolverTest::load(const char* position) {
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_EQ(read_position(problem_state, position), PositionError::NONE) << position;
}

int SolverTest::find_move(int from, int to_byte) const {
    const PlyState& ply = problem_state.plies[problem_state.current_ply];
    for (int i = 0; i < ply.move_count; ++i)
        if (ply.move_from[i] == from && ply.move_to[i] == to_byte) return i;
    return -1;
}

bool SolverTest::make(int from, int to_byte) {
    const int index = find_move(from, to_byte);
    EXPECT_GE(index, 0) << "move " << from << "-" << to_byte << " not generated";
    // A missing move has already failed the test; index 0 keeps -1 from being used as an array
    // index.
    problem_state.plies[problem_state.current_ply].move_index = index < 0 ? 0 : index;
    return make_move(problem_state);
}

std::string random_position(std::mt19937& random, int pieces) {
    static const char all_kinds[] = "QRBNPqrbnpRNrn";
    static const char leapers[] = "NPPnpp";
    const bool riders = random() % 2 == 0;
    const char* kinds = riders ? all_kinds : leapers;
    // The 1 taken off is the terminating zero. Repeated letters raise the odds: pawns are 4 of the
    // 6 leapers.
    const std::size_t kind_count = riders ? sizeof all_kinds - 1 : sizeof leapers - 1;
    std::string cells(64, '1');
    const auto free_cell = [&](bool pawn) {
        // Draws until a cell is free, so it would not end with a pawn to place and ranks 2 to 7
        // full.
        for (;;) {
            const int cell = static_cast<int>(random() % 64);
            if (cells[cell] == '1' && (!pawn || (cell >= 8 && cell < 56))) return cell;
        }
    };
    // Kings and rooks at home now and then, for castling.
    if (riders && random() % 4 == 0) {
        cells[4] = 'K';
        cells[7] = 'R';
    } else {
        cells[free_cell(false)] = 'K';
    }
    // Cells count from a1 = 0, so 60 is e8 and 56 is a8. Both are checked because the white king
    // may already stand there.
    if (riders && random() % 4 == 0 && cells[60] == '1' && cells[56] == '1') {
        cells[60] = 'k';
        cells[56] = 'r';
    } else {
        cells[free_cell(false)] = 'k';
    }
    for (int i = 0; i < pieces; ++i) {
        const char kind = kinds[random() % kind_count];
        cells[free_cell(kind == 'P' || kind == 'p')] = kind;
    }
    std::string text;
    // Rank 8 is written first, and each empty cell stays a separate 1.
    for (int rank = 7; rank >= 0; --rank) text += cells.substr(static_cast<std::size_t>(rank) * 8, 8) + "/";
    return text + (random() % 2 ? "b" : "w");
}

int sq(const char* name) { return square_at(name[0] - 'a' + 1, name[1] - '0'); }

ProgramRun run_marvelon(const std::string& input, const std::string& arguments) {
    static int run_number = 0;
    // The process id and the counter keep the files of parallel and repeated runs apart.
    const std::string base = ::testing::TempDir() + "marvelon_run_" + std::to_string(getpid()) + "_" +
                             std::to_string(run_number++);
    const std::string input_file = base + ".in";
    const std::string output_file = base + ".out";
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the command starts.
    std::ofstream(input_file, std::ios::binary) << input;
    const std::string command =
        std::string("'") + MARVELON_PATH + "' " + arguments + " < '" + input_file + "' > '" + output_file + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream printed(output_file, std::ios::binary);
    std::stringstream text;
    text << printed.rdbuf();
    std::remove(input_file.c_str());
    std::remove(output_file.c_str());
    return {text.str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

namespace {

// A line that holds only a number and the unit, as "    0.01 sec.".
bool is_figure_line(const std::string& line, const std::string& unit) {
    const std::size_t number = line.find_first_not_of(' ');
    if (number == std::string::npos) return false;
    // In "    0.01 sec." the number starts at 4 and ends before 8, leaving " sec." to match the
    // unit.
    const std::size_t after_number = line.find_first_not_of("0123456789.", number);
    return after_number != number && after_number != std::string::npos && line.substr(after_number) == unit;
}

}  // namespace

std::string mask_times(const std::string& output) {
    std::string masked;
    std::size_t start = 0;
    while (start <= output.size()) {
        // A last line without a newline ends at the text's size, and none is added to it.
        const std::size_t end = std::min(output.find('\n', start), output.size());
        const std::string line = output.substr(start, end - start);
        if (is_figure_line(line, " sec."))
            masked += " <time> sec.";
        else if (is_figure_line(line, " nodes/sec."))
            masked += " <speed> nodes/sec.";
        else
            masked += line;
        if (end < output.size()) masked += '\n';
        start = end + 1;
    }
    return masked;
}

std::string solution_lines(const std::string& output) {
    std::string lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && (line.back() == '#' || line.back() == '=')) lines += line + "\n";
    return lines;
}

std::string mask_summary_figures(const std::string& output) {
    std::string masked;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        const std::size_t positions = line.find(" positions, ");
        if (positions != std::string::npos && line.size() > 2 && line.compare(line.size() - 2, 2, " s") == 0)
            line = line.substr(0, line.rfind(", ", positions) + 2) + "<figures>";
        masked += line + "\n";
    }
    return masked;
}

long positions_in(const std::string& output) {
    const std::size_t at = output.rfind(" positions, ");
    if (at == std::string::npos) return -1;
    // The count lies between the preceding comma and the last " positions, ": "a, 12 positions, 3
    // s" gives 12. Without either mark the result is -1.
    const std::size_t start = output.rfind(", ", at - 1);
    return start == std::string::npos ? -1 : std::stol(output.substr(start + 2, at - start - 2));
}

}  // namespace marvelon_test
