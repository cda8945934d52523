// The rules against published move counts (all four promotion pieces), and
// the developer tool's output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/rules/perft.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

struct PerftCase {
    const char* name;  // test name: the position and the depth
    const char* position;
    int depth;
    uint64_t leaves;
};

// Depths are kept to a few million leaves so that the suite stays quick under
// the sanitizers; deeper counts are for the developer tool.
const PerftCase PUBLISHED[] = {
    {"StartDepth1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 1, 20},
    {"StartDepth2", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 2, 400},
    {"StartDepth3", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 3, 8902},
    {"StartDepth4", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 4, 197281},
    {"StartDepth5", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 5, 4865609},
    {"KiwipeteDepth1", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w", 1, 48},
    {"KiwipeteDepth2", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w", 2, 2039},
    {"KiwipeteDepth3", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w", 3, 97862},
    {"KiwipeteDepth4", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w", 4, 4085603},
    {"RookEndgameDepth5", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w", 5, 674624},
    {"PromotionsDepth4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1/w", 4, 422333},
    {"CheckedCastlingDepth3", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R/w", 3, 62379},
    {"SymmetricMiddlegameDepth3", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1/w", 3, 89890},
    {"CastlingOnlyDepth4", "r3k2r/8/8/8/8/8/8/R3K2R/w", 4, 314346},
    {"ShortCastleEndingDepth6", "5k2/8/8/8/8/8/8/4K2R/w", 6, 661072},
    {"EnPassantPinDepth6", "3k4/3p4/8/K1P4r/8/8/8/8/b", 6, 1134888},
    {"PromotionRaceDepth4", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w", 4, 182838},
    // The position with the most legal moves known: 218, far beyond 90.
    {"MostMovesDepth1", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1/w", 1, 218},
};

class PerftTest : public RulesTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTest, MatchesPublishedCount) {
    const PerftCase& c = GetParam();
    load_game(c.position);
    underpromotion_rule = UNDERPROMOTION_ALWAYS;
    perft_leaf_test = LEAF_SCAN_ALWAYS;
    EXPECT_EQ(perft(c.depth), c.leaves) << c.position << " depth " << c.depth;
    // The last ply judged from bitboards counts the same.
    perft_leaf_test = LEAF_BY_SETS;
    EXPECT_EQ(perft(c.depth), c.leaves) << c.position << " depth " << c.depth << " by sets";
    // The count leaves the position as it found it.
    EXPECT_EQ(position.current_ply, 0);
    uint32_t key_a = 0, key_b = 0;
    compute_keys(key_a, key_b);
    EXPECT_EQ(key_a, position.ply_state[0].key_a);
    EXPECT_EQ(key_b, position.ply_state[0].key_b);
}

INSTANTIATE_TEST_SUITE_P(Published, PerftTest, ::testing::ValuesIn(PUBLISHED),
                         [](const ::testing::TestParamInfo<PerftCase>& info) { return std::string(info.param.name); });

using UnderpromotionTest = RulesTest;

// Three white pawns on the seventh rank; only b7 can promote (b8, a8, c8).
TEST_F(UnderpromotionTest, RookAndBishopPromotionsFollowTheCondition) {
    load_game("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w");
    underpromotion_rule = UNDERPROMOTION_NEVER;
    EXPECT_EQ(perft(1), 18u);
    underpromotion_rule = UNDERPROMOTION_ALWAYS;
    EXPECT_EQ(perft(1), 24u);
    // By the engine's own condition: none at the start of a computation, all
    // four once a stalemate has been met or the engine stands below a draw.
    underpromotion_rule = UNDERPROMOTION_BY_CONDITION;
    EXPECT_EQ(perft(1), 18u);
    korvane::search.stalemate_count = 1;
    EXPECT_EQ(perft(1), 24u);
    korvane::search.stalemate_count = 0;
    game.engine_side = WHITE;
    korvane::search.ply[0].value = -1;
    EXPECT_EQ(perft(1), 24u);
    game.engine_side = BLACK;
    EXPECT_EQ(perft(1), 18u);
    korvane::search.ply[0].value = 1;
    EXPECT_EQ(perft(1), 24u);
}

#ifdef KORVANE_DEV_PATH
std::string run_tool(const std::string& arguments) {
    std::string command = "cd \"${TMPDIR:-/tmp}\" && \"" KORVANE_DEV_PATH "\" " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

TEST(DeveloperTool, DivideListsRootMovesInGeneratorOrderThenTheTotal) {
    std::string output = run_tool("divide 2 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w'");
    EXPECT_EQ(output.rfind("a2a3 20\na2a4 20\nb2b3 20\n", 0), 0u) << output;
    EXPECT_NE(output.find("\nb1a3 20\nb1c3 20\ng1f3 20\ng1h3 20\n400\n"), std::string::npos) << output;
}

TEST(DeveloperTool, PerftPrintsTheCountAloneAndHonoursQueenKnightMode) {
    EXPECT_EQ(run_tool("perft 3 'n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w'"), "9483\n");
    std::string queen_knight = run_tool("divide --qn 1 'n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w'");
    EXPECT_EQ(queen_knight.rfind("b7b8q 1\nb7b8n 1\nb7a8q 1\nb7a8n 1\nb7c8q 1\nb7c8n 1\n", 0), 0u)
        << queen_knight;
    EXPECT_EQ(queen_knight.substr(queen_knight.size() - 3), "18\n");
}

TEST(DeveloperTool, RefusesADepthBeyondItsLimit) {
    EXPECT_EQ(run_tool("perft 99 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w'"), "");
}
#endif

}  // namespace
