// korvane-dev's warnings about position strings: each thing the loader
// passes over is named once, and what the warnings say agrees with what the
// loader then makes of the string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "tools/korvane-dev/position_check.h"

using namespace korvane;

namespace {

struct CheckCase {
    const char* name;
    const char* position;
    std::vector<const char*> warnings;  // a distinctive piece of each line, in order
};

const CheckCase CASES[] = {
    {"CleanStart", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", {}},
    {"CleanSetboardFields", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", {}},
    {"CleanWithSolutionMove", "3B1rk1/1B2bNpp/1pP2p2/pp5n/5n1r/RQP3Pq/R4P1P/6K1/w Nf7-h6+!", {}},
    {"ZeroIsSkipped", "4k3/08/8/8/8/8/8/4K3/b", {}},
    {"UnknownLetter", "4k3/8/8/8/3X4/8/8/4K3/w", {"character 'X' at 12 is ignored"}},
    // The 9 starts no rank, so the slash after it closes none: every rank
    // below slides up by one and the side letter lands in rank 1.
    {"NineIsNoDigit",
     "4k3/9/8/8/8/8/8/4K3/w",
     {"character '9' at 5 is ignored", "character 'w' at 21 is ignored", "the text ends in rank 1"}},
    {"ControlCharacter", "4k3/8/8/8/8/8/8/4K3\t/w", {"character code 9 at 20"}},
    {"NineMenOnARank", "4k3/ppppppppp/8/8/8/8/8/4K3/w", {"rank 7 describes 9 squares"}},
    {"LongEmptyRank", "4k3/8/53/8/8/8/8/4K3/w", {}},
    {"TooManyEmptySquares", "4k3/8/54/8/8/8/8/4K3/w", {"rank 6 describes 9 squares"}},
    {"NinthRank", "4k3/8/8/8/8/8/8/8/4K3/w", {"'4' after rank 1 is no side letter", "no white king"}},
    {"NoSide", "4k3/8/8/8/8/8/8/4K3/", {"no side to move after rank 1"}},
    {"OtherSideLetter", "4k3/8/8/8/8/8/8/4K3/x", {"'x' after rank 1 is no side letter"}},
    {"TextEndsEarly", "4k3/8/8/8/4K3", {"the text ends in rank 4"}},
    {"TwoSpacesBeforeSide", "4k3/8/8/8/8/8/8/4K3  b", {"' ' after rank 1 is no side letter"}},
    {"FieldCutAt81", "4k3/8/8/8/8/8/8/00000000000000000000000000000000000000000000000000000000000000004K3/w",
     {"ends after 81 characters, in rank 1", "no white king"}},
    {"NoBlackKing", "8/8/8/8/8/8/8/4K3/w", {"no black king"}},
    {"NoKings", "8/8/8/8/8/8/8/8/w", {"no white king", "no black king"}},
    {"TwoWhiteKings", "4k3/8/8/8/8/8/8/K3K3/w", {"2 white kings"}},
    {"RoyalKnightCountsAsKing", "rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/w", {}},
    {"TwelvePawns", "4k3/PPPPPPPP/PPPP4/8/8/8/8/4K3/w", {"12 white pawns"}},
};

class DevPositionCheckTest : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DevPositionCheckTest, NamesWhatTheLoaderIgnores) {
    const CheckCase& c = GetParam();
    output_capture_begin();
    int count = korvane_dev::warn_about_position(c.position);
    std::string printed = output_capture_end();

    ASSERT_EQ(count, static_cast<int>(c.warnings.size())) << printed;
    size_t line_start = 0;
    for (const char* expected : c.warnings) {
        size_t line_end = printed.find('\n', line_start);
        ASSERT_NE(line_end, std::string::npos) << printed;
        std::string line = printed.substr(line_start, line_end - line_start);
        EXPECT_EQ(line.rfind("korvane-dev: warning: ", 0), 0u) << line;
        EXPECT_NE(line.find(expected), std::string::npos) << line;
        line_start = line_end + 1;
    }
    EXPECT_EQ(line_start, printed.size()) << printed;

    // The loader agrees: a side said to have no king has none on the board,
    // and a string said to be clean loads with both kings.
    load(c.position);
    EXPECT_EQ(position.white_king_square == 0, printed.find("no white king") != std::string::npos);
    EXPECT_EQ(position.black_king_square == 0, printed.find("no black king") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Positions, DevPositionCheckTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
