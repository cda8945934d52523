// Random and mutated position strings through load, generation and
// make/unmake in every variant: nothing may read or write outside its tables
// (run under the sanitizers), and every make/unmake must undo exactly.
#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "engine/board/makemove.h"
#include "engine/config/settings.h"
#include "engine/rules/attacks.h"
#include "engine/rules/perft.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

// Loads damaged position strings and plays from them, so that the move code meets boards no game
// would reach. fuzz_variant resets the engine, switches on at most one variant and loads a random
// or mutated text; walk then makes and unmakes the listed moves and compares the board after each.
// The assertions catch a bad source square, an overlong list or an inexact undo, while stray reads
// and writes show only under the sanitizers.
class RulesFuzzTest : public RulesTest {
protected:
    // Each test gets a new fixture and so starts from this seed again. Within EveryVariant the
    // sequence runs on from key to key, so a variant run alone would meet other positions.
    std::mt19937 random{2024};

    std::string random_position() {
        static const char ALPHABET[] = "PNBRQKpnbrqkHMSUhmsu12345678/ /0wbx-?9";
        std::string text;
        int length = static_cast<int>(random() % 100);
        // The - 1 keeps the array's terminating zero out of the draw. A length of 0 gives an empty
        // text, which is loaded like the others.
        for (int i = 0; i < length; ++i) text += ALPHABET[random() % (sizeof ALPHABET - 1)];
        return text;
    }

    std::string mutated(std::string text) {
        static const char LETTERS[] = "PNBRQKpnbrqk12345678/ ";
        int changes = 1 + static_cast<int>(random() % 6);
        // An erase can empty the text, and its size is the divisor of the next draw, so the loop
        // must stop there.
        for (int i = 0; i < changes && !text.empty(); ++i) {
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = LETTERS[random() % (sizeof LETTERS - 1)]; break;
                case 1: text.erase(at, 1); break;
                default: text.insert(at, 1, LETTERS[random() % (sizeof LETTERS - 1)]); break;
            }
        }
        return text;
    }

    // A short random walk: every listed move is made and unmade, one of them
    // is kept, a few plies deep.
    void walk(int plies) {
        std::array<int8_t, 120> cells{};
        for (int ply = 0; ply < plies; ++ply) {
            scan_side_that_moved();
            check.king_capture_flag = 0;
            korvane::search.generate_list();
            int count = generated_count;
            // Strictly below, because the row must also hold the LIST_END that closes the list. A
            // failed ASSERT leaves only walk, so fuzz_variant asks for failures after each call.
            ASSERT_LT(count, MOVE_ROW_ROOM);
            // All 120 cells are kept, including the border around the 64 squares, so a changed
            // border cell shows as well.
            std::copy(board, board + 120, cells.begin());
            for (int i = 0; i < count; ++i) {
                int from = move_from[position.current_ply][i], to = move_to[position.current_ply][i];
                ASSERT_TRUE(is_board_square(from));
                korvane::search.play_move(from, to);
                korvane::search.take_back_move(from, to);
                ASSERT_TRUE(std::equal(cells.begin(), cells.end(), board)) << position.last_position_text;
            }
            if (count == 0) return;
            int pick = static_cast<int>(random() % count);
            // Not taken back: the next turn lists one ply deeper. The move may leave its own king
            // capturable, since nothing filters the list here.
            korvane::search.play_move(move_from[position.current_ply][pick], move_to[position.current_ply][pick]);
        }
    }

    void fuzz_variant(int32_t* key) {
        const char* seeds[] = {
            ORTHODOX_START,
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
            "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/w",
            "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1/w",
        };
        for (int round = 0; round < 150; ++round) {
            reset_engine_state();
            if (key != nullptr) play_variant(*key);
            std::string text = round % 2 == 0 ? random_position()
                                              : mutated(seeds[random() % std::size(seeds)]);
            load_game(text.c_str());
            walk(6);
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
};

TEST_F(RulesFuzzTest, OrthodoxChess) { fuzz_variant(nullptr); }

TEST_F(RulesFuzzTest, EveryVariant) {
    int32_t* keys[] = {&settings.variant_nightrider, &settings.variant_chancellor, &settings.variant_archbishop,
                       &settings.variant_knight_as_wazir, &settings.variant_knight_as_ferz,
                       &settings.variant_knight_as_korvane, &settings.variant_knight_as_alfil, &settings.variant_extinct,
                       &settings.variant_gridchess, &settings.variant_rooksquare, &settings.variant_knightmate,
                       &settings.variant_shatranj, &settings.variant_fischerandom, &settings.variant_nocastle,
                       &settings.variant_wildcastle};
    for (int32_t* key : keys) {
        fuzz_variant(key);
        if (HasFailure()) return;
    }
}

TEST_F(RulesFuzzTest, PerftOnOddPositionsStaysInsideItsTables) {
    const char* odd[] = {
        "8/8/8/8/8/8/8/8/w",                               // no men at all
        "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp/w",   // pawns on every edge rank
        "KKKKKKKK/kkkkkkkk/8/8/8/8/8/8/b",                 // many royal pieces
        "QQQQQQQQ/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqq/w",   // more than 11 queens a side
        "7k/8/8/8/8/8/8/K6Q/w",
    };
    for (const char* text : odd) {
        load_game(text);
        underpromotion_rule = UNDERPROMOTION_ALWAYS;
        // The count is not compared; the ply check below shows that the moves made were taken
        // back.
        perft(3);
        EXPECT_EQ(position.current_ply, 0);
    }
    EXPECT_EQ(perft(PERFT_DEPTH_LIMIT + 1), 0u);
}

}  // namespace
