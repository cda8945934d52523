// The command line: --help and --version answer and end; anything else is
// refused with one line on standard error and status 2; no arguments start
// the engine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/shell/arguments.h"
#include "engine/io/output.h"

using namespace korvane;

namespace {

struct ArgumentCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program name
    int status;
    const char* expected_start;          // what the output begins with
};

const ArgumentCase CASES[] = {
    {"Nothing", {}, START_ENGINE, ""},
    {"Help", {"--help"}, 0, "Usage: korvane [--help | --version | bench [DEPTH]]\n"},
    {"Version", {"--version"}, 0, "korvane " KORVANE_TEST_VERSION "\n"},
    {"Unknown", {"-x"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument '-x' (try 'korvane --help')\n"},
    {"SingleDash", {"-help"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument '-help'"},
    {"ExtraAfterVersion", {"--version", "now"}, EXIT_BAD_ARGUMENT,
     "korvane: unexpected argument 'now' (try 'korvane --help')\n"},
    {"UnknownBeforeHelp", {"xboard", "--help"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument 'xboard'"},
    {"BenchDepthZero", {"bench", "0"}, EXIT_BAD_ARGUMENT, "korvane: bench takes one DEPTH from 1 to 48"},
    {"BenchDepthNoNumber", {"bench", "3x"}, EXIT_BAD_ARGUMENT, "korvane: bench takes one DEPTH"},
    {"BenchTwoDepths", {"bench", "2", "3"}, EXIT_BAD_ARGUMENT, "korvane: bench takes one DEPTH"},
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentsTest, AnswersOrRefuses) {
    const ArgumentCase& c = GetParam();
    std::vector<const char*> argv{"korvane"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    output_capture_begin();
    int status = handle_arguments(static_cast<int>(argv.size()), argv.data());
    std::string printed = output_capture_end();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(printed.rfind(c.expected_start, 0), 0u) << printed;
    // A refusal is a single line.
    if (c.status == EXIT_BAD_ARGUMENT) {
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    }
    if (c.status == START_ENGINE) {
        EXPECT_EQ(printed, "");
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ArgumentsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

struct ProgramRun {
    std::string out;
    std::string err;
    int status;
};

ProgramRun run_korvane(const std::string& arguments) {
    std::string err_file = ::testing::TempDir() + "korvane-arguments-stderr.txt";
    std::string command = "'" KORVANE_PATH "' " + arguments + " </dev/null 2>'" + err_file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{"", "", -1};
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* err = fopen(err_file.c_str(), "r");
    while (err != nullptr && (got = fread(buffer, 1, sizeof buffer, err)) > 0) run.err.append(buffer, got);
    if (err != nullptr) fclose(err);
    std::remove(err_file.c_str());
    return run;
}

}  // namespace

// The program itself: the status reaches the shell, the usage goes to
// standard output and the refusal to standard error, and neither starts the
// engine (no settings are read, nothing of the start-up is printed).
TEST(ArgumentsProgram, HelpVersionAndRefusalEndWithoutStarting) {
    ProgramRun version = run_korvane("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane " KORVANE_TEST_VERSION "\n");
    EXPECT_EQ(version.err, "");

    ProgramRun help = run_korvane("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.out.find("korvane.ini found"), std::string::npos);

    ProgramRun wrong = run_korvane("--level 5");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "korvane: unknown argument '--level' (try 'korvane --help')\n");
}

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

// `korvane bench` is the developer tool's bench: the same positions and node
// counts, ending with the two lines distributed testing frameworks read; at
// the default depth its node count is the signature the README gives.
TEST(ArgumentsProgram, BenchEndsWithNodesSearchedAndNodesPerSecond) {
#ifdef KORVANE_CHECKED
    // The checked build tests the whole position at every node: the default
    // depth would take minutes there, and its count is the same.
    ProgramRun bench = run_korvane("bench 1");
#else
    ProgramRun bench = run_korvane("bench");
#endif
    ASSERT_EQ(bench.status, 0) << bench.err;
    std::vector<std::string> lines = lines_of(bench.out);
    ASSERT_GE(lines.size(), 2u) << bench.out;
#ifndef KORVANE_CHECKED
    EXPECT_EQ(lines[lines.size() - 2], "Nodes searched: 3637499");
#endif
    EXPECT_EQ(lines[lines.size() - 2].rfind("Nodes searched: ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("Nodes/second: ", 0), 0u) << lines.back();
    EXPECT_GT(std::stoll(lines.back().substr(14)), 0);

#ifdef KORVANE_DEV_PATH
    ProgramRun mine = run_korvane("bench 2");
    FILE* pipe = popen("'" KORVANE_DEV_PATH "' bench 2 </dev/null 2>&1", "r");
    std::string developer;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) developer.append(buffer, got);
    pclose(pipe);
    std::vector<std::string> a = lines_of(mine.out), b = lines_of(developer);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 2u);
    a.pop_back();  // the speeds differ from run to run
    b.pop_back();
    EXPECT_EQ(a, b);
#endif
}
