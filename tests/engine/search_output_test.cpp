// Thinking output, announcement, resignation, the table's store and probe
// rules and the determinism of the bench.
#include <string>

#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/rules/movegen.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/announce.h"
#include "engine/shell/bench_positions.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"
#include "engine/shell/thinking.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

// Checks what the engine prints and stores, mostly without searching. The output tests write a
// value, a move or a game state straight into the engine's globals, call one routine and compare
// the text collected between output_capture_begin and output_capture_end. The table tests set up
// two plies by hand and store at one to probe at the other. Only the bench test at the end runs
// real searches.
std::string captured(void (*print)()) {
    output_capture_begin();
    print();
    return output_capture_end();
}

}  // namespace

TEST_F(SearchTest, ScoreTextForMatesAndOrdinaryValues) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // Mates are counted from 30000 in plies and printed in moves: 29990 is 10 plies away, 10 / 2 +
    // 1 = 6, and 29999 gives 1 / 2 + 1 = 1 with the half dropped. The sign is not printed for a
    // mate. 29900 is still a mate and 29899 an ordinary score.
    const Case cases[] = {{29990, " mate in 6"}, {-29990, " mate in 6"}, {-29899, " score: -29899"},
                          {29999, " mate in 1"}, {29900, " mate in 51"}, {35, " score: 35"}};
    for (const Case& c : cases) {
        output_capture_begin();
        print_score(c.value);
        EXPECT_EQ(output_capture_end(), c.text);
    }
}

TEST_F(SearchTest, ThinkingLineFromTheEnginesSide) {
    load(ORTHODOX_START);
    settings.magic_number = 0;
    game.engine_side = BLACK;
    korvane::search.iteration_depth = 1;
    korvane::search.ply[0].value = 35;
    korvane::search.ply[0].best_from = SQUARE_E1 + 10 - 1;  // d2
    korvane::search.ply[0].best_to = SQUARE_E1 + 30 - 1;    // d4
    korvane::search.node_count = 17;
    korvane::search.start_search_clock();
    const std::string line = captured(report_new_best);
    // Values are kept from white's side, so black's engine shows 35 as -35 in the leading column,
    // while the "score:" text keeps the stored sign. The time column after it is not compared.
    EXPECT_EQ(line.rfind("\n1 -35 ", 0), 0u) << line;
    EXPECT_NE(line.find(" 17  d2-d4  score: 35 n=17 time=0.00"), std::string::npos) << line;
    EXPECT_EQ(line.find(" N/S="), std::string::npos);  // no time has passed
}

TEST_F(SearchTest, AnnouncedPromotionsAndCaptures) {
    struct Case {
        const char* position;
        int from, to;
        int xboard;
        const char* text;
    };
    // Squares count ten to a rank from a1 = 21, so h8 is 98 and the larger to-codes are
    // promotions. Such a code gives the piece and the direction, and the target follows from the
    // source square: b2 is 32, and 32 - 9 = 23 is c1. The move is only put into words, so it need
    // not be legal; nothing stands on c1 to be taken.
    const Case cases[] = {
        {"4k3/4P3/8/8/8/8/8/4K3/w", 85, 116, 1, "e7e8Q"},
        {"4k3/4P3/8/8/8/8/8/4K3/w", 85, 119, 1, "e7e8N"},
        {"4k3/8/8/8/8/8/1p6/4K3/b", 32, 111, 1, "b2c1Q"},  // black's code 111 goes to b2 - 9
        {"4k3/8/8/8/8/8/8/4K1N1/w", 27, 46, 0, "Ng1-f3 "},
        {"4k3/5p2/8/8/2B5/8/8/4K3/w", 53, 86, 0, "Bc4xf7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load(c.position);
        session.xboard_mode = c.xboard;
        korvane::search.ply[0].best_from = static_cast<int8_t>(c.from);
        korvane::search.ply[0].best_to = static_cast<int8_t>(c.to);
        output_capture_begin();
        announce_move(0);
        EXPECT_EQ(output_capture_end(), c.text);
    }
}

TEST_F(SearchTest, ResignsOnTheThirdLostMoveInARow) {
    struct Step {
        int32_t value;
        const char* printed;
    };
    game.engine_side = WHITE;
    // The run of lost moves goes 1, 0, 1, 2, 3: -1000 is not yet lost and starts the count again,
    // and the fifth step completes three in a row.
    const Step steps[] = {{-1200, ""}, {-1000, ""}, {-1200, ""}, {-1100, ""},
                          {-1150, "Korvane thinking about resigning\nKorvane resigns\ncomputer resigns\n"}};
    int results[5];
    int i = 0;
    for (const Step& s : steps) {
        korvane::search.ply[0].value = s.value;
        output_capture_begin();
        results[i++] = consider_resigning();
        EXPECT_EQ(output_capture_end(), s.printed);
    }
    EXPECT_EQ(results[3], 0);
    EXPECT_EQ(results[4], 1);
}

// Under an interface the resignation ends with the protocol's own command,
// and every line an interface must read starts a line of its own, even
// after a thinking line that the next output was to end.
TEST_F(SearchTest, ResignationAndDrawOfferStandOnLinesOfTheirOwn) {
    session.xboard_mode = 1;
    game.engine_side = WHITE;
    game.halfmoves_played = 220;
    output_capture_begin();
    out("\n9 -1300 150 123456 e2e4  score: -1300");  // a thinking line, left open
    // The half-move count stays at 220, so each call offers a draw. Only the first offer needs a
    // line break before it, because the thinking line was left open.
    for (int move = 0; move < 3; ++move) {
        korvane::search.ply[0].value = -1300;
        consider_resigning();
    }
    EXPECT_EQ(output_capture_end(),
              "\n9 -1300 150 123456 e2e4  score: -1300\noffer draw\n"
              "offer draw\n"
              "offer draw\nKorvane thinking about resigning\nKorvane resigns\ncomputer resigns\nresign\n");
}

TEST_F(SearchTest, DrawOffersAndVariantsNeverResign) {
    game.engine_side = BLACK;
    korvane::search.ply[0].value = 0;
    game.halfmoves_played = 220;
    output_capture_begin();
    EXPECT_EQ(consider_resigning(), 0);
    EXPECT_EQ(output_capture_end(), "offer draw\n");
    game.halfmoves_played = 230;
    output_capture_begin();
    consider_resigning();
    EXPECT_EQ(output_capture_end(), "");
    variant_selected = 1;
    korvane::search.ply[0].value = 5000;  // lost for black
    // Four calls, one more than the three that end an ordinary game, so a count still kept in a
    // variant would show.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(consider_resigning(), 0);
}

// Store and probe against the position records of two plies.
class TableRuleTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        settings.use_hashtables = 1;
        clear_hash_table();
        korvane::search.iteration_depth = 8;
        // Equal keys make plies 4 and 6 the same position, met two plies deeper with the same side
        // to move.
        for (int p : {4, 6}) {
            position.ply_state[p].key_a = 0x12345678;
            position.ply_state[p].key_b = 0x9abcdef0;
        }
        set_move(4, 31, 41);
    }
    // Makes from-to the only move of the ply's list and the one being played. With LIST_END right
    // behind it, an entry stored from here is marked final.
    static void set_move(int ply, int from, int to) {
        move_from[ply][0] = static_cast<int8_t>(from);
        move_to[ply][0] = static_cast<int8_t>(to);
        move_from[ply][1] = static_cast<int8_t>(LIST_END);
        korvane::search.ply[ply].move_index = 0;
        korvane::search.ply[ply].null_move_request = NO_NULL_MOVE;
    }
};

TEST_F(TableRuleTest, MateValuesAreMovedToTheProbingPly) {
    korvane::search.store_entry(4, 29990);
    EXPECT_TRUE(korvane::search.probe_table(6));
    // At ply 4 the value 29990 means a mate 10 plies from the root, 6 below the node. Met at ply
    // 6, the same mate is 6 + 6 = 12 plies from the root, hence 29988; the negative value moves
    // towards zero in the same way.
    EXPECT_EQ(korvane::search.current_entry.value, 29988);
    korvane::search.store_entry(4, -29990);  // same depth, same move, same half-move: refused
    EXPECT_EQ(hash_counters.nowrite, 1);
    clear_hash_table();
    korvane::search.store_entry(4, -29990);
    EXPECT_TRUE(korvane::search.probe_table(6));
    EXPECT_EQ(korvane::search.current_entry.value, -29988);
    EXPECT_EQ(korvane::search.current_entry.final, 1);  // the move was the last of its list
}

TEST_F(TableRuleTest, ReplacementKeepsDeeperEntriesOfOtherPositions) {
    // The depth of an entry is iteration_depth less the ply: 9 - 4 = 5 here, then 8 - 6 = 2 and 9
    // - 6 = 3 for the stores at ply 6.
    korvane::search.iteration_depth = 9;
    korvane::search.store_entry(4, 10);  // depth 5
    position.ply_state[6].key_a = 0x1111;  // another position, same slot
    set_move(6, 32, 42);
    korvane::search.iteration_depth = 8;
    korvane::search.store_entry(6, 20);  // depth 2: 2 + 2 < 5, refused
    EXPECT_EQ(hash_counters.nowrite, 1);
    korvane::search.iteration_depth = 9;
    // 3 + 2 is no longer below 5, so the shallower entry may take the slot.
    korvane::search.store_entry(6, 30);  // depth 3: replaces
    EXPECT_EQ(hash_counters.write, 2);
    set_move(4, 33, 43);
    korvane::search.store_entry(4, 40);  // depth 5 over another position's depth 3: written
    EXPECT_TRUE(korvane::search.probe_table(4));
    EXPECT_EQ(korvane::search.current_entry.from, 33);
}

TEST_F(SearchTest, BenchNodeCountsRepeatInOneProcess) {
    double first[4], second[4];
    const int picks[4] = {0, 5, 20, 33};
    // The whole set is run before any position repeats, so state left over from the other
    // positions, orthodox or variant, would change a count in the second round.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 4; ++i) (round == 0 ? first : second)[i] = run_bench_position(picks[i], 3).nodes;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i], second[i]) << bench_position(picks[i]).label;
        // Without this, two searches that never started would pass as equal.
        EXPECT_GT(first[i], 0);
    }
}
