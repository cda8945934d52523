/*
 * Solves problems given on the command line or in text files, prints their solutions and returns
 * one status. Both ways build a ProblemStatement, have set_up_problem check it and end in
 * play_problem, where print_play runs the search and a PrintingSink prints what the search hands
 * over. A file is worked through problem by problem and twin by twin; a fault is printed and the
 * next one is tried, so one bad entry does not stop the rest. The worst status met is the one
 * returned.
 */
#include "front_end.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "output.h"
#include "position_text.h"
#include "problem.h"
#include "problem_file.h"

namespace marvelon {

namespace {

// A file larger than this is not read.
constexpr std::streamoff LARGEST_FILE = 16 * 1024 * 1024;

// Relies on the statuses being ordered by value, the larger one being the worse; keep that order
// when a status is added.
int worse(int status, int other) { return status > other ? status : other; }

// ---- one play ----

void print_summary(const char* prefix, const PlayReport& report, int max_solutions) {
    out("%s%d solution%s", prefix, report.solutions, report.solutions == 1 ? "" : "s");
    if (max_solutions > 0 && report.solutions >= max_solutions) out(" (the most asked for)");
    out(", %llu positions, %.2f s\n", static_cast<unsigned long long>(report.positions),
        static_cast<double>(report.hundredths) / 100.0);
}

// Prints each solution on a line of its own, and the search's remarks.
class PrintingSink : public SolutionSink {
public:
    PrintingSink(LineStyle style, const LineContext& context) : style_(style), context_(context) {}
    void solution(const LineMove* moves, int count) override { print_solution_line(moves, count, style_, context_); }
    void note(const char* text) override { out("note: %s\n", text); }

private:
    LineStyle style_;
    LineContext context_;
};

// Solves the set-up problem and prints its solutions and summary.
PlayReport print_play(const ProblemStatement& problem, const SetUpProblem& set_up, const FrontEndOptions& options,
                      const char* summary_prefix) {
    // set_up must come from this same problem: the line context takes the goal, side and
    // nightrider flag from the statement, while the search runs on set_up.
    LineContext context;
    context.goal = problem.stipulation.goal;
    context.mating_side = mating_side_of(problem.stipulation, problem.position.side);
    context.nightrider = problem.nightrider;
    PrintingSink sink(options.style, context);
    const PlayReport report = run_problem(set_up, problem.stipulation, options.search, options.max_solutions, sink);
    print_summary(summary_prefix, report, options.max_solutions);
    return report;
}

// The set play: the other side begins, one half-move shorter, no en passant
// (only the side to move could have used it).
void print_set_play(const ProblemStatement& problem, const FrontEndOptions& options) {
    ProblemStatement set_play = problem;
    // The result of set_play_of is not looked at, because solve_given_problem and solve_twin have
    // already refused stipulations without set play.
    set_play_of(problem.stipulation, set_play.stipulation);
    set_play.position.side = -problem.position.side;
    set_play.position.en_passant_square = 0;
    out("set play (%s, %s begins):\n", stipulation_text(set_play.stipulation).c_str(),
        side_name(set_play.position.side));
    std::string fault;
    SetUpProblem set_up;
    // A refusal here ends only the set play: the reason is printed as ordinary output and the
    // actual play still follows.
    if (set_up_problem(set_play, set_up, fault) != ProblemFault::NONE) {
        out("set play: none (%s)\n", fault.c_str());
        return;
    }
    print_play(set_play, set_up, options, "set play: ");
}

std::string fault_text(ProblemFault kind, const std::string& reason) {
    return (kind == ProblemFault::POSITION ? "bad position: " : "bad condition ") + reason;
}

// Solves the set-up problem with its set play when asked; returns the status.
int play_problem(const ProblemStatement& problem, const SetUpProblem& set_up, const FrontEndOptions& options,
                 bool set_play) {
    if (set_play) print_set_play(problem, options);
    // Only the actual play decides the status; solutions of the set play do not count.
    return print_play(problem, set_up, options, "").solutions > 0 ? SOLVED : NO_SOLUTION;
}

// Sets the problem up and solves it; returns the status, or BAD_INPUT with
// the reason the problem cannot be solved in `fault`.
int solve_and_print(const ProblemStatement& problem, const FrontEndOptions& options, bool set_play, std::string& fault) {
    SetUpProblem set_up;
    const ProblemFault kind = set_up_problem(problem, set_up, fault);
    if (kind != ProblemFault::NONE) {
        // The bare reason from set_up_problem is replaced by the full message. solve_twin takes a
        // text left in fault as a failure, so it has to stay empty when the problem is solved.
        fault = fault_text(kind, fault);
        return BAD_INPUT;
    }
    return play_problem(problem, set_up, options, set_play);
}

// ---- problem files ----

const char* twin_label(int index, char* buffer, std::size_t size) {
    // Index 0 is the diagram, which solve_twin labels itself, so the first twin is 1 and gets
    // `b)`; 25 gives `z)` and 26 goes on with `27)`.
    if (index < 26)
        std::snprintf(buffer, size, "%c)", 'a' + index);
    else
        std::snprintf(buffer, size, "%d)", index + 1);
    return buffer;
}

// Returns an empty text when the change is made, otherwise the reason. A refused change leaves men
// as they were, but changes made before it in the same twin stay, so the position is then half
// changed and must not be continued from.
std::string apply_change(const TwinChange& change, std::int8_t* men, Stipulation& stipulation) {
    switch (change.kind) {
        case TwinChange::Kind::MOVE:
            if (men[change.from] == EMPTY) return "Move: " + square_name(change.from) + " is empty";
            // Moving a man to its own square is refused here too, since that square still holds
            // him.
            if (men[change.to] != EMPTY) return "Move: " + square_name(change.to) + " is not empty";
            men[change.to] = men[change.from];
            men[change.from] = EMPTY;
            return "";
        case TwinChange::Kind::REMOVE:
            if (men[change.from] == EMPTY) return "Remove: " + square_name(change.from) + " is empty";
            men[change.from] = EMPTY;
            return "";
        case TwinChange::Kind::ADD:
            if (men[change.to] != EMPTY) return "Add: " + square_name(change.to) + " is not empty";
            men[change.to] = static_cast<std::int8_t>(change.man);
            return "";
        case TwinChange::Kind::EXCHANGE:
            // Neither square is tested: exchanging with an empty square simply moves the man.
            std::swap(men[change.from], men[change.to]);
            return "";
        case TwinChange::Kind::STIPULATION:
            stipulation = change.stipulation;
            return "";
    }
    return "";
}

// The diagram of the file as a problem of marvelon's: its nightriders take
// the knight's slot, which then holds no knight. The side to move follows
// from the stipulation.
std::string problem_of_diagram(const std::int8_t* men, const Stipulation& stipulation, const FrontEndOptions& options,
                               ProblemStatement& problem) {
    problem.position = empty_setup();
    bool knights = false;
    bool nightriders = false;
    for (int square = A1; square <= H8; ++square) {
        if (!is_on_board(square)) continue;
        int man = men[square];
        if (man == KNIGHT || man == -KNIGHT) knights = true;
        if (man == NIGHTRIDER_MAN || man == -NIGHTRIDER_MAN) {
            nightriders = true;
            man = man > 0 ? KNIGHT : -KNIGHT;
        }
        problem.position.board[square] = static_cast<std::int8_t>(man);
    }
    // Both would end up as the same KNIGHT code and could not be told apart. With
    // options.nightrider the mixture is accepted, as the whole slot then counts as nightriders.
    if (knights && nightriders && !options.nightrider)
        return "not supported: knights (S) and nightriders (N) in one problem";
    // Kings and rooks at home may castle (set up keeps only those rights).
    for (std::int8_t& right : problem.position.castling) right = 1;
    problem.position.side = usual_first_side(stipulation);
    problem.stipulation = stipulation;
    problem.conditions = options.conditions;
    problem.nightrider = nightriders || options.nightrider;
    return "";
}

// The men and the stipulation of the twin being solved.
struct TwinPosition {
    // Not initialised: build_twin fills it for index 0, so the diagram has to come first and one
    // object has to serve all twins of a problem.
    std::int8_t men[BOARD_CELLS];
    Stipulation stipulation;
    bool good = true;  // it could be built
};

// Builds twin `index` (0: the diagram) from the diagram or, when it
// continues, from the twin before; returns why it cannot be built.
std::string build_twin(const FileProblem& file_problem, std::size_t index, TwinPosition& twin_position) {
    if (index == 0) {
        std::memcpy(twin_position.men, file_problem.men, sizeof twin_position.men);
        twin_position.stipulation = file_problem.stipulation;
        return "";
    }
    const Twin& twin = file_problem.twins[index - 1];
    // A continued twin keeps men and stipulation as the twin before left them: when c) continues
    // b), it has the changes of both.
    if (!twin.continued) {
        std::memcpy(twin_position.men, file_problem.men, sizeof twin_position.men);
        twin_position.stipulation = file_problem.stipulation;
    } else if (!twin_position.good) {
        // The refusal makes this twin bad as well, so a chain of continued twins is refused until
        // one starts again from the diagram.
        return "bad twin: it continues a twin that could not be built";
    }
    for (const TwinChange& change : twin.changes) {
        const std::string fault = apply_change(change, twin_position.men, twin_position.stipulation);
        if (!fault.empty()) return "bad twin: " + fault;
    }
    return "";
}

// Prints the twin's heading, builds it and solves it; returns its status.
int solve_twin(const FileProblem& file_problem, std::size_t index, const FrontEndOptions& options,
               TwinPosition& twin_position) {
    const std::size_t twin_count = file_problem.twins.size();
    // Built before the heading is printed, as the heading of the diagram needs its stipulation; a
    // fault is kept and shown below the heading.
    std::string fault = build_twin(file_problem, index, twin_position);
    if (index == 0) {
        out("%s%s\n", twin_count > 0 ? "a) " : "", stipulation_text(twin_position.stipulation).c_str());
    } else {
        char label[16];
        out("%s %s\n", twin_label(static_cast<int>(index), label, sizeof label),
            file_problem.twins[index - 1].text.c_str());
    }
    ProblemStatement problem;
    if (fault.empty()) fault = problem_of_diagram(twin_position.men, twin_position.stipulation, options, problem);
    Stipulation set_play;
    if (fault.empty() && file_problem.set_play && !set_play_of(twin_position.stipulation, set_play))
        fault = "not supported: set play of " + stipulation_text(twin_position.stipulation);
    if (fault.empty() && index == 0 && !file_problem.no_board) print_diagram(problem.position, problem.nightrider);
    FrontEndOptions twin_options = options;
    // A limit in the file goes before the one in the options, for this problem only, hence the
    // copy.
    if (file_problem.max_solutions > 0) twin_options.max_solutions = file_problem.max_solutions;
    // solve_and_print may fill fault, so the tests after it also catch a problem that was built
    // but could not be set up.
    const int status = fault.empty() ? solve_and_print(problem, twin_options, file_problem.set_play, fault) : BAD_INPUT;
    if (!fault.empty()) out("%s\n", fault.c_str());
    twin_position.good = fault.empty();
    return status;
}

// Solves the diagram and each twin in turn; returns the worst status.
int solve_twins(const FileProblem& file_problem, const FrontEndOptions& options) {
    TwinPosition twin_position;
    int status = SOLVED;
    // The bound is inclusive because index 0 is the diagram and the twins count from 1: two twins
    // give three rounds.
    for (std::size_t index = 0; index <= file_problem.twins.size(); ++index)
        status = worse(status, solve_twin(file_problem, index, options, twin_position));
    return status;
}

// Reads the whole file into `text`; returns why it cannot.
std::string read_file(const std::string& name, std::string& text) {
    std::ifstream file(name, std::ios::binary);
    if (file) file.seekg(0, std::ios::end);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size < 0) return "cannot be read";
    if (size > LARGEST_FILE) return "larger than " + std::to_string(LARGEST_FILE) + " bytes";
    file.seekg(0, std::ios::beg);
    std::ostringstream contents;
    // Inserting an empty buffer would set the fail bit of contents, so an empty file skips this
    // and yields an empty text.
    if (size > 0) contents << file.rdbuf();
    if (!file) return "cannot be read";
    text = contents.str();
    return "";
}

// ---- the command line's problem ----

int refuse_given_problem(const std::string& message) {
    out_error("marvelon: %s\n", message.c_str());
    return BAD_INPUT;
}

}  // namespace

int solve_given_problem(const std::string& position, const std::string& stipulation_text_given,
                        const FrontEndOptions& options) {
    ProblemStatement problem;
    bool side_given = false;
    std::string error;
    if (!read_position_text(position, problem.position, side_given, error))
        return refuse_given_problem("bad position: " + error);
    if (!read_stipulation(stipulation_text_given, problem.stipulation, error)) return refuse_given_problem(error);
    Stipulation set_play;
    if (options.set_play && !set_play_of(problem.stipulation, set_play))
        return refuse_given_problem(stipulation_text(problem.stipulation) + " has no set play");
    if (!side_given) problem.position.side = usual_first_side(problem.stipulation);
    problem.conditions = options.conditions;
    problem.nightrider = options.nightrider;
    SetUpProblem set_up;
    const ProblemFault fault = set_up_problem(problem, set_up, error);
    if (fault != ProblemFault::NONE)
        return refuse_given_problem(fault_text(fault, error));
    // Comes after the set-up, so the note appears only above a problem that is going to be solved.
    // The side given in the position is kept.
    if (side_given && problem.position.side != usual_first_side(problem.stipulation))
        out("note: %s begins, as the position says (%s usually has %s begin)\n", side_name(problem.position.side),
            stipulation_text(problem.stipulation).c_str(), side_name(-problem.position.side));
    return play_problem(problem, set_up, options, options.set_play);
}

int solve_problem_text(const std::string& text, const std::string& name, const FrontEndOptions& options) {
    ProblemFileReader reader(text);
    FileProblem problem;
    int status = SOLVED;
    bool any = false;
    while (reader.next(problem)) {
        any = true;
        if (problem.number > 1) out("\n");
        out("problem %d (%s, line %d)\n", problem.number, name.c_str(), problem.line);
        for (const std::string& note : problem.notes) out("%s\n", note.c_str());
        if (!problem.refusal.empty()) {
            out("%s\n", problem.refusal.c_str());
            status = BAD_INPUT;
            continue;
        }
        status = worse(status, solve_twins(problem, options));
    }
    // Refused problems set `any` too, so this message means that the reader found no problem at
    // all in the text.
    if (!any) {
        out_error("marvelon: %s holds no problem\n", name.c_str());
        return BAD_INPUT;
    }
    return status;
}

// An unreadable file is reported and the others are still solved; an empty list returns SOLVED.
int solve_problem_files(const std::vector<std::string>& files, const FrontEndOptions& options) {
    int status = SOLVED;
    for (const std::string& name : files) {
        std::string text;
        const std::string error = read_file(name, text);
        if (!error.empty()) {
            out_error("marvelon: %s: %s\n", name.c_str(), error.c_str());
            status = BAD_INPUT;
            continue;
        }
        status = worse(status, solve_problem_text(text, name, options));
    }
    return status;
}

}  // namespace marvelon
