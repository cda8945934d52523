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
    {"Help", {"--help"}, 0, "Usage: korvane [--help | --version]\n"},
    {"Version", {"--version"}, 0, "korvane " KORVANE_TEST_VERSION "\n"},
    {"Unknown", {"-x"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument '-x' (try 'korvane --help')\n"},
    {"SingleDash", {"-help"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument '-help'"},
    {"ExtraAfterVersion", {"--version", "now"}, EXIT_BAD_ARGUMENT,
     "korvane: unexpected argument 'now' (try 'korvane --help')\n"},
    {"UnknownBeforeHelp", {"xboard", "--help"}, EXIT_BAD_ARGUMENT, "korvane: unknown argument 'xboard'"},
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
