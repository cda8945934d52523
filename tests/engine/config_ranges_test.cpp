// Every configuration key given the largest and the smallest 32-bit number:
// the reader keeps each at the end of its range, and with all of them there
// the evaluation must stay inside 32-bit arithmetic in every variant (the
// sanitizer build turns any signed overflow into a failure) and far below
// the mate scores' order of magnitude, over fixed and randomly played
// positions and through a small search.
#include <cstdint>
#include <climits>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/board/makemove.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

// Start-up takes piece values only within 0..2000; those are the ends that
// reach the tables.
constexpr int32_t PIECE_VALUE_LOW = 0;
constexpr int32_t PIECE_VALUE_HIGH = 2000;
// What the ranges promise for the evaluation as a whole.
constexpr int64_t EVALUATION_BOUND = 100000000;

constexpr int FIRST_VARIANT_KEY = 0;
constexpr int LAST_VARIANT_KEY = 15;  // variant_wildcastle

const char* const POSITIONS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/b",
    "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1/w",
    // Full piece lists: as many queens, rooks, minor pieces and pawns as the
    // lists hold, and pawns on every rank.
    "qqqqqqqq/qqqk4/8/8/8/8/QQQK4/QQQQQQQQ/w",
    "rrrrrrrr/bbbk4/nnnnnnnn/8/8/NNNNNNNN/BBBK4/RRRRRRRR/b",
    "PPPPPPPP/PPP1k3/8/8/8/8/ppp1K3/pppppppp/w",
    "k7/PPPPPPPP/PPP5/8/8/ppp5/pppppppp/K7/w",
    "4k3/8/8/8/8/8/8/4K3/w",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N/b",
};

const char* start_of_variant() {
    if (settings.variant_shatranj) return SHATRANJ_START;
    if (settings.variant_knightmate) return KNIGHTMATE_START;
    if (settings.variant_nightrider) return NIGHTRIDER_START;
    return ORTHODOX_START;
}

class ConfigRangesTest : public EvalTest {
protected:
    void SetUp() override {
        EvalTest::SetUp();
        output_capture_begin();
        reserve_hash_table();  // use_hashtables at its high end asks for the table
        output_capture_end();
    }
    void TearDown() override {
        release_hash_table();
        std::remove(path_.c_str());
        EvalTest::TearDown();
    }

    // A file with every key at the low or the high end of what a 32-bit
    // number can say, which the reader must bring into the key's range; the
    // variant flags are all 0 but `variant_key` (none when negative), which
    // stands at that end too.  Piece values count only within 0..2000, so
    // they stand at those ends.
    void write_extremes(bool high, int variant_key) {
        std::ofstream file(path_, std::ios::trunc);
        for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) {
            const std::string key = configuration_key_name(index);
            int64_t value = high ? INT32_MAX : INT32_MIN;
            if (key.find("_piece_value") != std::string::npos) value = high ? PIECE_VALUE_HIGH : PIECE_VALUE_LOW;
            const bool variant = index >= FIRST_VARIANT_KEY && index <= LAST_VARIANT_KEY;
            if (variant && index != variant_key) value = 0;
            file << "*" << key << " " << value << "\n";
        }
    }

    // Start-up as far as the evaluation is concerned, then the variant's
    // start position.
    void start_with_extremes(bool high, int variant_key) {
        reset_engine_state();
        write_extremes(high, variant_key);
        output_capture_begin();
        read_configuration(path_.c_str());
        orthodox_setup();
        copy_configured_piece_values();
        select_variant();
        output_capture_end();
        double_king_value = 2 * piece_value[KING];
        reset_castling_rights();
        set_up(start_of_variant());
    }

    void evaluate_here(const std::string& context) {
        korvane::search.node_count += 1;  // a new node: no cached value
        const int64_t value = korvane::search.evaluate();
        ++evaluations_;
        EXPECT_LT(value < 0 ? -value : value, EVALUATION_BOUND) << context;
    }

    // Random legal moves from the start position, evaluated after each.
    void play_random_game(std::mt19937& random, const std::string& context) {
        for (int ply = 0; ply < 40; ++ply) {
            korvane::search.prepare_root_list();
            std::vector<std::pair<int, int>> moves;
            for (int i = 0; i < korvane::search.ply[0].move_count; ++i) moves.emplace_back(move_from[0][i], move_to[0][i]);
            std::shuffle(moves.begin(), moves.end(), random);
            bool played = false;
            for (const auto& [from, to] : moves) {
                korvane::search.play_move(from, to);
                build_attack_maps();
                if (!check.king_capture_flag) {
                    played = true;
                    break;
                }
                korvane::search.take_back_move(from, to);
            }
            if (!played) return;
            game.home_piece_count = count_home_pieces();
            evaluate_here(context + " ply " + std::to_string(ply));
            commit_move();
        }
    }

    // A small search from the variant's start position with every weight and
    // switch as read; only the keys that set how deep the search goes are
    // brought down, so that it stays small.
    void search_briefly() {
        settings.brute_force_depth = 2;
        korvane::search.selective_depth = 2;
        settings.check_search_depth = 1;
        korvane::search.quiet_depth = 0;
        settings.selektiv_search_dynamic = 100;
        settings.mate_search_depth = 0;
        reset_castling_rights();
        load(start_of_variant());
        game.engine_side = position.side_to_move;
        clear_level();
        output_capture_begin();
        compute_move();
        output_capture_end();
        const int64_t value = korvane::search.ply[0].value;
        EXPECT_TRUE((value < 0 ? -value : value) < EVALUATION_BOUND || (value < 0 ? -value : value) > 29900)
            << "root value " << value;
    }

    std::string path_ = ::testing::TempDir() + "korvane_ranges_" + std::to_string(::getpid()) + ".ini";
    int evaluations_ = 0;
};

TEST_F(ConfigRangesTest, EvaluationAtTheEndsOfEveryRangeInEveryVariant) {
    std::mt19937 random(2026);
    for (bool high : {false, true}) {
        for (int variant_key = -1; variant_key <= LAST_VARIANT_KEY; ++variant_key) {
            const std::string context = std::string(high ? "high" : "low") + " ends, variant key " +
                                        (variant_key < 0 ? "none" : configuration_key_name(variant_key));
            start_with_extremes(high, variant_key);
            if (HasFatalFailure()) return;
            // The reader kept the weights at the ends of their range.
            EXPECT_EQ(settings.king_safety_weight, settings.variant_shatranj ? 2 : high ? 10000 : -10000) << context;
            EXPECT_EQ(settings.pieces_near_enemy_king, settings.variant_shatranj ? 0 : high ? 10000 : -10000) << context;
            EXPECT_EQ(settings.centre_weight, high ? 10000 : -10000) << context;
            evaluate_here(context + " start");
            for (const char* position : POSITIONS) {
                reset_castling_rights();
                set_up(position);
                evaluate_here(context + " " + position);
            }
            reset_castling_rights();
            set_up(start_of_variant());
            play_random_game(random, context);
            SCOPED_TRACE(context);
            search_briefly();
        }
    }
    EXPECT_GT(evaluations_, 1000);
}

}  // namespace
