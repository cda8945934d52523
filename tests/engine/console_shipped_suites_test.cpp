// The suites shipped in suites/ for the main menu's short codes: every line
// is a comment or a position the engine can play, whose solution names both
// squares of a legal move of the side to move.
#include <filesystem>
#include <fstream>
#include <string>

#include "console_fixture.h"
#include "engine/rules/movegen.h"
#include "engine/search/search.h"

using namespace korvane;

namespace {

bool root_list_has(int from, int to) {
    korvane::search.prepare_root_list();
    for (int i = 0; i < MOVE_ROW_ROOM && move_from[0][i] != LIST_END; ++i)
        if (move_from[0][i] == from && move_to[0][i] == to) return true;
    return false;
}

}  // namespace

TEST_F(ConsoleTest, ShippedSuitesHoldPlayablePositionsWithLegalSolutions) {
    const std::filesystem::path folder = std::filesystem::path(KORVANE_SOURCE_DIR) / "suites";
    const char* codes[] = {"matesrch.epd", "endgmate.epd", "badmoves.epd"};
    for (const char* name : codes) {
        std::ifstream file(folder / name);
        ASSERT_TRUE(file) << name;
        int positions = 0;
        std::string line;
        while (std::getline(file, line)) {
            ASSERT_LT(line.size(), 239u) << line;
            if (line.empty() || line[0] == '#') continue;
            ++positions;
            load(line.c_str());
            EXPECT_TRUE(position_is_playable()) << line;
            ASSERT_NE(game.solution_to, 0) << line;
            EXPECT_EQ(game.solution_mark, std::string(name) == "badmoves.epd" ? '?' : '!') << line;
            EXPECT_TRUE(root_list_has(game.solution_from, game.solution_to)) << line;
        }
        EXPECT_GE(positions, 4) << name;
    }
}
