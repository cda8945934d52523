// korvane-dev eval: one line per running total, in the order of computation,
// then the value; the weights come from korvane.ini in the working directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef KORVANE_DEV_PATH

namespace {

const char* const AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/b";

std::vector<std::string> run_eval(const std::string& directory, const char* position) {
    const std::string command =
        "cd '" + directory + "' && '" KORVANE_DEV_PATH "' eval '" + position + "'";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    pclose(pipe);
    return lines;
}

TEST(EvalDevTool, PrintsEachTermThenTheValue) {
    char pattern[] = "/tmp/korvane-eval-XXXXXX";
    const char* directory = mkdtemp(pattern);
    ASSERT_NE(directory, nullptr);
    const char* const labels[] = {"mat", "opn", "rnd", "saf", "bhp", "nearK", "pin/cov",
                                  "mob", "cen", "rook", "3paw", "exch", "pawn", "king"};

    std::vector<std::string> lines = run_eval(directory, AFTER_E4);
    ASSERT_EQ(lines.size(), 15u);
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        std::istringstream line(lines[i]);
        std::string label;
        int value = 0;
        line >> label >> value;
        EXPECT_EQ(label, labels[i]);
        sum += value;
    }
    EXPECT_EQ(lines[1], "opn 18");
    EXPECT_EQ(std::stoi(lines[14]), sum);  // no cap in this position

    // A configuration file in the working directory changes the weights.
    std::ofstream(std::string(directory) + "/korvane.ini") << "* open_weight 6\n";
    lines = run_eval(directory, AFTER_E4);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "opn 36");

    std::remove((std::string(directory) + "/korvane.ini").c_str());
    std::remove(directory);
}

}  // namespace

#endif
