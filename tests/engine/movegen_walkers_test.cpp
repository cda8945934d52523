// The generator walks men either along the working direction tables or,
// while those hold the orthodox defaults, along compile-time copies of them.
// Both walkers must leave exactly the same lists, attack maps and check
// state, and the compile-time one may only run while the tables are orthodox.
#include <array>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/board/makemove.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/rules/attacks.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

bool tables_are_orthodox() {
    return std::memcmp(king_directions, default_king_directions, sizeof(DirectionTable)) == 0 &&
           std::memcmp(queen_directions, default_queen_directions, sizeof(DirectionTable)) == 0 &&
           std::memcmp(rook_directions, default_rook_directions, sizeof(DirectionTable)) == 0 &&
           std::memcmp(bishop_directions, default_bishop_directions, sizeof(DirectionTable)) == 0 &&
           std::memcmp(knight_directions, default_knight_directions, sizeof(DirectionTable)) == 0;
}

// Everything one node leaves behind: the scan of the side that has just
// moved (map, check state, check line) and the generation of the side to
// move (map, list, king capture).
struct NodeRecord {
    std::array<int8_t, 120> white_map{}, black_map{}, line{};
    int indicator = 0, checker = 0, checked_king = 0, second = 0, king_capture = 0;
    MoveList moves;
};

NodeRecord record_node() {
    NodeRecord record;
    scan_side_that_moved();
    std::memcpy(record.line.data(), check.line, 120);
    record.indicator = check.indicator;
    // The checking and checked squares mean something only with a check.
    record.checker = check.indicator != 0 ? check.checking_square : 0;
    record.checked_king = check.indicator != 0 ? check.king_square : 0;
    record.second = check.second_direction;
    check.king_capture_flag = 0;
    generation_mode = GENERATION_MODE;
    generate_moves();
    clear_check_line();
    record.king_capture = check.king_capture_flag;
    for (int i = 0; i < generated_count; ++i)
        record.moves.emplace_back(move_from[position.current_ply][i], move_to[position.current_ply][i]);
    for (int square = 21; square <= 98; ++square) {
        record.white_map[square] = white_attacks[square];
        record.black_map[square] = black_attacks[square];
    }
    return record;
}

const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1/w",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w",
    "r3k3/8/3N4/1B6/8/8/8/4K3/b",   // double check
    "2b1k3/3P4/5N2/8/8/8/8/4K3/b",  // pawn and knight check
    "4r2k/8/8/8/4K3/8/8/8/w",       // king on the checking line
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w",
};

class WalkerTest : public RulesTest {
protected:
    // The node of the position and of every position one listed move away
    // (legal or not), so that checks, double checks and king captures occur.
    static std::vector<NodeRecord> record_tree(const char* position) {
        load_game(position);
        underpromotion_rule = UNDERPROMOTION_ALWAYS;
        std::vector<NodeRecord> records{record_node()};
        MoveList root = records.front().moves;
        for (const Move& move : root) {
            korvane::search.play_move(move.first, move.second);
            records.push_back(record_node());
            korvane::search.take_back_move(move.first, move.second);
        }
        return records;
    }

    static void expect_same(const NodeRecord& a, const NodeRecord& b, const char* position,
                            size_t node) {
        EXPECT_EQ(a.moves, b.moves) << position << " node " << node;
        EXPECT_EQ(a.white_map, b.white_map) << position << " node " << node;
        EXPECT_EQ(a.black_map, b.black_map) << position << " node " << node;
        EXPECT_EQ(a.line, b.line) << position << " node " << node;
        EXPECT_EQ(std::tie(a.indicator, a.checker, a.checked_king, a.second, a.king_capture),
                  std::tie(b.indicator, b.checker, b.checked_king, b.second, b.king_capture))
            << position << " node " << node;
    }

    // Both walkers over every position, with the generator's optional
    // rules (filter, grid) as the test has set them up.
    void expect_walkers_agree() {
        ASSERT_TRUE(orthodox_directions);
        for (const char* position : POSITIONS) {
            // Unmaking reorders piece lists, so each walker starts from a
            // freshly loaded position.
            orthodox_directions = true;
            std::vector<NodeRecord> fixed = record_tree(position);
            orthodox_directions = false;  // the table walker, always safe
            std::vector<NodeRecord> tables = record_tree(position);
            orthodox_directions = true;
            ASSERT_EQ(fixed.size(), tables.size()) << position;
            for (size_t i = 0; i < fixed.size() && !HasFailure(); ++i)
                expect_same(fixed[i], tables[i], position, i);
        }
    }
};

TEST_F(WalkerTest, CompileTimeSetsRunOnlyWhileTheTablesAreOrthodox) {
    EXPECT_TRUE(orthodox_directions);
    struct Case {
        int32_t* key;
        bool orthodox;
    };
    const Case cases[] = {
        {&settings.variant_nightrider, false},   {&settings.variant_chancellor, false},
        {&settings.variant_archbishop, false},   {&settings.variant_knight_as_wazir, false},
        {&settings.variant_knight_as_ferz, false}, {&settings.variant_knight_as_korvane, false},
        {&settings.variant_knight_as_alfil, false}, {&settings.variant_knightmate, false},
        {&settings.variant_shatranj, false},     {&settings.variant_extinct, true},
        {&settings.variant_gridchess, true},     {&settings.variant_rooksquare, true},
        {&settings.variant_fischerandom, true},  {&settings.variant_nocastle, true},
        {&settings.variant_wildcastle, true},
    };
    for (const Case& c : cases) {
        reset_engine_state();
        play_variant(*c.key);
        EXPECT_EQ(orthodox_directions, c.orthodox) << "variant " << int(variant_number);
        EXPECT_EQ(orthodox_directions, tables_are_orthodox()) << "variant " << int(variant_number);
    }
    // A new orthodox set-up after a variant brings the fast walker back.
    orthodox_setup();
    EXPECT_TRUE(orthodox_directions);
}

TEST_F(WalkerTest, BothWalkersLeaveTheSameListsMapsAndChecks) { expect_walkers_agree(); }

TEST_F(WalkerTest, BothWalkersAgreeUnderTheSelectiveFilter) {
    korvane::search.iteration_depth = 2;
    selective_filter.iteration_depth = 2;
    selective_filter.on = 1;
    expect_walkers_agree();
    EXPECT_GT(rejected_count, 0);
}

TEST_F(WalkerTest, BothWalkersAgreeInAVariantThatKeepsTheTables) {
    play_variant(settings.variant_gridchess);
    expect_walkers_agree();
}

}  // namespace
