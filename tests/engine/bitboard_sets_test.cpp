// The bitboard attack sets, the mask-based piece walk, the pawn term and the
// opening patterns worked out by sets against the routines they stand in for:
// on positions of every variant reached by seeded random play, the maps, check
// state and king-capture news of the generator's passes, the five
// accumulators of the piece walk, the pawn term, the opening pattern sum and
// the static exchange must come out the same.
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "engine/eval/activity_masks.h"
#include "engine/eval/eval.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/perft.h"
#include "engine/rules/slider_sets.h"
#include "engine/search/ordering.h"
#include "random_play.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

using Map = std::array<int8_t, 120>;

Map copy_map(const int8_t* map) {
    Map m;
    std::copy(map, map + 120, m.begin());
    return m;
}

// The board squares on which two maps differ, as "square:expected/found".
std::string map_differences(const Map& expected, const int8_t* found) {
    std::string text;
    for (int square = 21; square <= 98; ++square)
        if (is_board_square(square) && expected[square] != found[square])
            text += std::to_string(square) + ":" + std::to_string(expected[square]) + "/" +
                    std::to_string(found[square]) + " ";
    return text;
}

// Every cell, the border included, on which two maps differ.
std::string cell_differences(const Map& expected, const Map& found) {
    std::string text;
    for (int cell = 0; cell < 120; ++cell)
        if (expected[cell] != found[cell])
            text += std::to_string(cell) + ":" + std::to_string(expected[cell]) + "/" + std::to_string(found[cell]) + " ";
    return text;
}

// The squares of each map whose entry is within `code`, square by square.
MapSets plain_map_sets(int code) {
    MapSets sets;
    for (int index = 0; index < 64; ++index) {
        const int cell = cell_of_bit(index);
        if (white_attacks[cell] <= code) sets.white_at_most[code] |= Bitboard{1} << index;
        if (black_attacks[cell] >= -code) sets.black_at_most[code] |= Bitboard{1} << index;
    }
    return sets;
}

std::string where() { return std::string(position.last_position_text) + " ply " + std::to_string(position.current_ply); }

class BitboardSetsTest : public RulesTest, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 random{19};
    int checks_seen = 0;
    int captures_seen = 0;
    int double_checks_seen = 0;

    // The node's two passes (the side that has just moved scanned, the side
    // to move generated), then the same from the sets.
    void compare_passes() {
        const int mover = -position.side_to_move;
        scan_side_that_moved();
        const Map scanned = copy_map(mover > 0 ? white_attacks : black_attacks);
        const CheckRecord scanned_check{check.indicator, check.checking_square, check.king_square, check.second_direction};
        check.king_capture_flag = 0;
        generation_mode = GENERATION_MODE;
        generate_moves();
        const Map generated = copy_map(position.side_to_move > 0 ? white_attacks : black_attacks);
        const bool captured = check.king_capture_flag != 0;
        clear_check_line();
        checks_seen += scanned_check.indicator != 0;
        double_checks_seen += scanned_check.second_direction != 0;
        captures_seen += captured;

        const BoardSets men = board_sets();
        int8_t map[120] = {};
        const AttackSets scan = build_attack_sets(mover, PassKind::Scan, men);
        write_attack_map(mover, scan, map);
        ASSERT_EQ(map_differences(scanned, map), "") << "scan " << where();
        EXPECT_EQ(scan.check.indicator, scanned_check.indicator) << where();
        // Without a check the scan leaves the checking and king squares as
        // they were; they are read only while the indicator is set.
        if (scanned_check.indicator != 0) {
            EXPECT_EQ(scan.check.checking_square, scanned_check.checking_square) << where();
            EXPECT_EQ(scan.check.king_square, scanned_check.king_square) << where();
        }
        EXPECT_EQ(scan.check.second_direction, scanned_check.second_direction) << where();
        for (int square = 21; square <= 98; ++square) {
            if (!is_board_square(square)) continue;
            ASSERT_EQ(side_reaches(mover, square, men), attacked_by(mover, square)) << square << " " << where();
        }
        const AttackSets gen = build_attack_sets(position.side_to_move, PassKind::Generation, men, scanned_check.second_direction);
        write_attack_map(position.side_to_move, gen, map);
        ASSERT_EQ(map_differences(generated, map), "") << "generation " << where();
        EXPECT_EQ(gen.king_capture, captured) << where();
    }

    // The search's scans made as sets against the walk, from the same
    // state: the side that has just moved, then the side to move (as a node
    // asks whether the move into it was legal).  Where the sets hold a map,
    // attacked_by and map_entry answer as the walk's cells, the snapshot
    // holds the walk's sets and a generation over the held map lists the
    // same moves; the cells written later, after a move has changed the
    // board, are the walk's to the last border cell.
    int held_seen = 0;
    int walked_seen = 0;
    struct Left {
        Map white, black;
        CheckState check;
        std::array<int8_t, MOVE_ROW_ROOM> from, to;
        int count;
    };
    static Left left_by_passes() {
        Left l{copy_map(white_attacks), copy_map(black_attacks), check, {}, {}, generated_count};
        std::copy(move_from[position.current_ply], move_from[position.current_ply] + MOVE_ROW_ROOM, l.from.begin());
        std::copy(move_to[position.current_ply], move_to[position.current_ply] + MOVE_ROW_ROOM, l.to.begin());
        return l;
    }
    static void restore(const Left& l) {
        std::copy(l.white.begin(), l.white.end(), white_attacks);
        std::copy(l.black.begin(), l.black.end(), black_attacks);
        note_maps_written();
        check = l.check;
    }
    void compare_scans_into_sets(bool side_that_moved) {
        const int side = side_that_moved ? -position.side_to_move : position.side_to_move;
        const Left before = left_by_passes();
        const auto scan = [&](bool into_sets) {
            check.king_capture_flag = 0;
            if (side_that_moved)
                into_sets ? scan_side_that_moved_into_sets() : scan_side_that_moved();
            else
                into_sets ? scan_for_opponent_into_sets() : scan_for_opponent();
        };
        scan(false);
        const Left walked = left_by_passes();
        const Map& walked_map = side > 0 ? walked.white : walked.black;
        const MapSets walked_sets = map_sets_from_maps();
        restore(before);
        scan(true);
        const bool held = map_held_as_sets(side);
        (held ? held_seen : walked_seen) += 1;
        const Left scanned = left_by_passes();
        ASSERT_EQ(std::memcmp(&scanned.check, &walked.check, sizeof(CheckState)), 0) << where();
        ASSERT_EQ(scanned.count, walked.count) << where();
        for (int index = 0; index < 64; ++index) {
            const int cell = cell_of_bit(index);
            ASSERT_EQ(attacked_by(side, cell), walked_map[cell] * side <= KING) << cell << " " << where();
            ASSERT_EQ(map_entry(side, cell), walked_map[cell]) << cell << " " << where();
        }
        const MapSets& snapshot = snapshot_map_sets();
        for (int code = PAWN; code <= KING; ++code) {
            ASSERT_EQ(snapshot.white_at_most[code], walked_sets.white_at_most[code]) << code << " " << where();
            ASSERT_EQ(snapshot.black_at_most[code], walked_sets.black_at_most[code]) << code << " " << where();
        }
        ASSERT_EQ(snapshot.white_pawn, walked_sets.white_pawn) << where();
        ASSERT_EQ(snapshot.black_pawn, walked_sets.black_pawn) << where();
        // The side to move generates over the held map (its king's steps and
        // castlings ask attacked_by), as after the walk.
        if (side_that_moved && check.king_capture_flag == 0) {
            const auto generate = [] {
                check.king_capture_flag = 0;
                generation_mode = GENERATION_MODE;
                generate_moves();
                clear_check_line();
                return left_by_passes();
            };
            const Left listed = generate();
            ASSERT_EQ(map_held_as_sets(side), held) << where();
            restore(walked);
            const Left listed_after_walk = generate();
            ASSERT_EQ(listed.count, listed_after_walk.count) << where();
            ASSERT_EQ(listed.from, listed_after_walk.from) << where();
            ASSERT_EQ(listed.to, listed_after_walk.to) << where();
            ASSERT_EQ(listed.check.king_capture_flag, listed_after_walk.check.king_capture_flag) << where();
            // Held again, then written after a move: the cells of the
            // position scanned, not of the one reached.
            restore(before);
            scan(true);
            if (listed.count > 0) {
                push_move(listed.from[0], listed.to[0]);
                ensure_attack_maps();
                pop_move(listed.from[0], listed.to[0]);
            }
        }
        ensure_attack_maps();
        ASSERT_FALSE(map_held_as_sets(side)) << where();
        ASSERT_EQ(cell_differences(walked_map, copy_map(side > 0 ? white_attacks : black_attacks)), "") << where();
        restore(before);
    }

    // The static exchange by sets and by the lanes walked over the board: on
    // every man, and on the destination of every listed move once the mover
    // stands there (as the move ordering asks), under the usual piece values
    // and under values where several kinds are worth the same, so that the
    // order in which equally cheap men take decides.
    int exchanges_won = 0;
    int moves_exposed = 0;
    void compare_exchanges() {
        static constexpr int32_t TIED_VALUES[8] = {0, 0, 100, 300, 300, 300, 300, KING_VALUE};
        int32_t usual[8];
        std::copy(piece_value, piece_value + 8, usual);
        random_play::list_moves();
        const int row = position.current_ply;
        for (const int32_t* values : {static_cast<const int32_t*>(usual), TIED_VALUES}) {
            std::copy(values, values + 8, piece_value);
            for (int square = 21; square <= 98; ++square) {
                if (!is_board_square(square) || !is_man_code(board[square])) continue;
                const int32_t by_lanes = static_exchange_by_lanes(square);
                EXPECT_EQ(static_exchange(square), by_lanes) << square << " " << where();
                exchanges_won += by_lanes > 0;
            }
            for (int i = 0; i < generated_count; ++i) {
                const int from = move_from[row][i];
                int to = move_to[row][i];
                if (is_promotion_code(to)) to = from + position.side_to_move * promotion_step(to);
                const int8_t mover = board[from], target = board[to];
                board[to] = mover;
                board[from] = EMPTY;
                const int32_t by_lanes = static_exchange_by_lanes(to);
                board[from] = mover;
                board[to] = target;
                EXPECT_EQ(static_exchange_after_move(from, to), by_lanes) << from << "-" << to << " " << where();
                moves_exposed += by_lanes > 0;
            }
        }
        std::copy(usual, usual + 8, piece_value);
    }

    // The piece walk on the maps as they stand, the board as it stands: by
    // masks from sets read afresh, and as the evaluation counts it, from the
    // sets kept by make and unmake and the maps' snapshot.
    void compare_activity() {
        phase = static_cast<int32_t>(random() % 11);
        const MapSets read = map_sets_from_maps();
        const MapSets& kept = snapshot_map_sets();
        for (int code = PAWN; code <= KING; ++code) {
            const MapSets plain = plain_map_sets(code);
            ASSERT_EQ(read.white_at_most[code], plain.white_at_most[code]) << code << " " << where();
            ASSERT_EQ(read.black_at_most[code], plain.black_at_most[code]) << code << " " << where();
            ASSERT_EQ(kept.white_at_most[code], read.white_at_most[code]) << code << " " << where();
            ASSERT_EQ(kept.black_at_most[code], read.black_at_most[code]) << code << " " << where();
        }
        Bitboard white_pawn = 0, black_pawn = 0;
        for (int index = 0; index < 64; ++index) {
            if (white_attacks[cell_of_bit(index)] == PAWN) white_pawn |= Bitboard{1} << index;
            if (black_attacks[cell_of_bit(index)] == -PAWN) black_pawn |= Bitboard{1} << index;
        }
        ASSERT_EQ(kept.white_pawn, white_pawn) << where();
        ASSERT_EQ(kept.black_pawn, black_pawn) << where();
        // The pawn term for all pawns at once, pawn by pawn through the
        // sets, and square by square (weight 8: the sum itself, no rounding
        // to hide a difference).
        settings.pawn_structure_weight = 8;
        const int32_t pawns_by_maps = pawn_term_by_maps();
        const int32_t allowance_by_maps = passed_pawn_allowance;
        EXPECT_EQ(pawn_term_pawn_by_pawn(), pawns_by_maps) << where();
        EXPECT_EQ(passed_pawn_allowance, allowance_by_maps) << where();
        passed_pawn_allowance = 0;
        EXPECT_EQ(pawn_term(), pawns_by_maps) << where();
        EXPECT_EQ(passed_pawn_allowance, allowance_by_maps) << where();
        piece_activity_by_walk();
        const ActivityScores expected{pin_score, cover_score, mobility_score, safe_squares, centre_score};
        piece_activity();
        const ActivityScores counted{pin_score, cover_score, mobility_score, safe_squares, centre_score};
        const ActivityScores found = activity_by_masks(board_sets(), read);
        for (const ActivityScores& masks : {found, counted}) {
            EXPECT_EQ(masks.pin, expected.pin) << where();
            EXPECT_EQ(masks.cover, expected.cover) << where();
            EXPECT_EQ(masks.mobility, expected.mobility) << where();
            EXPECT_EQ(masks.safe, expected.safe) << where();
            EXPECT_EQ(masks.centre, expected.centre) << where();
        }
    }
};

TEST_P(BitboardSetsTest, PassesMatchTheGeneratorsInEveryVariant) {
    for (int game = 0; game < 6; ++game) {
        random_play::set_up_variant(GetParam());
        refresh_table_sets();
        random_play::play(random, 100, [&] { compare_passes(); });
        if (HasFatalFailure()) return;
    }
    // The games must have reached the cases that matter.
    EXPECT_GT(checks_seen, 50);
    EXPECT_GT(captures_seen, 0);
}

TEST_P(BitboardSetsTest, ScansMadeAsSetsLeaveWhatTheWalkLeaves) {
    for (int game = 0; game < 3; ++game) {
        random_play::set_up_variant(GetParam());
        refresh_table_sets();
        random_play::play(random, 100, [&] {
            compare_scans_into_sets(true);
            if (!HasFatalFailure()) compare_scans_into_sets(false);
        });
        if (HasFatalFailure()) return;
    }
    // Orthodox men scan as sets, save where a check sends the scan to the
    // walk; frozen or leaping men always go to the walk.
    const bool sets_stand_in = orthodox_directions && variant_number != KNIGHTWAZIR &&
                               !(variant_selected != 0 && (variant_number == CHANCELLOR || variant_number == ARCHBISHOP));
    if (sets_stand_in) {
        EXPECT_GT(held_seen, 1000);
        EXPECT_GT(walked_seen, 50);
    } else {
        EXPECT_EQ(held_seen, 0);
    }
}

TEST_P(BitboardSetsTest, PieceWalkAndPawnTermMatchWithFreshAndStaleMaps) {
    for (int game = 0; game < 6; ++game) {
        random_play::set_up_variant(GetParam());
        refresh_table_sets();
        // Before each position's own passes the maps are those of the
        // position one move up, as at a leaf; after them they are fresh, as
        // at a node that stands pat.
        random_play::play(random, 100, [&] {
            compare_activity();
            random_play::list_moves();
            compare_activity();
        });
    }
}

TEST_P(BitboardSetsTest, StaticExchangeBySetsMatchesTheLanes) {
    for (int game = 0; game < 2; ++game) {
        random_play::set_up_variant(GetParam());
        random_play::play(random, 100, [&] { compare_exchanges(); });
    }
    // Exchanges that win something, on men and on squares moved to.
    EXPECT_GT(exchanges_won, 500);
    EXPECT_GT(moves_exposed, 500);
}

// The opening patterns from the sets kept by make and unmake, against the
// board read square by square.  Most positions of a game played at random
// leave some pattern standing for one side only, so the sum is seldom 0.
TEST_P(BitboardSetsTest, OpeningPatternsBySetsMatchTheSquares) {
    int positions = 0, uneven = 0;
    for (int game = 0; game < 6; ++game) {
        random_play::set_up_variant(GetParam());
        random_play::play(random, 60, [&] {
            const int32_t by_squares = opening_pattern_sum_by_squares();
            ASSERT_EQ(opening_pattern_sum(), by_squares) << where();
            ++positions;
            uneven += by_squares != 0;
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(uneven, positions / 2);
}

// Perft's last ply judged from the sets counts the same as judged by a scan
// after every move, in every position of seeded games under orthodox rules
// (the variants with rules of their own are judged by the scan in both).
TEST_F(BitboardSetsTest, PerftLeavesJudgedFromSetsCountTheSame) {
    int positions = 0;
    for (int v = 0; v < random_play::variant_count(); ++v) {
        random_play::set_up_variant(v);
        if (variant_selected != 0) continue;
        for (int game = 0; game < 2; ++game) {
            random_play::set_up_variant(v);
            random_play::play(random, 100, [&] {
                perft_leaf_test = LEAF_SCAN_ALWAYS;
                const uint64_t scanned = perft(1);
                perft_leaf_test = LEAF_BY_SETS;
                ASSERT_EQ(perft(1), scanned) << where();
                ++positions;
            });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(positions, 10000);
}

INSTANTIATE_TEST_SUITE_P(Variants, BitboardSetsTest, ::testing::Range(0, random_play::variant_count()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(random_play::variant_start(info.param).label);
                         });

// Hand-made checks the random games meet seldom: the double checks of the
// rules' worked examples and a check by two pieces of one kind.
TEST_F(BitboardSetsTest, DoubleChecksAndChecksByTwoOfAKind) {
    const char* positions[] = {
        "4k3/8/3N4/1B6/8/8/8/4K3/b",     // bishop and knight (discovered)
        "4k3/3P4/5N2/8/8/8/8/4K3/b",     // pawn and knight: recorded as the pawn's
        "4k3/8/8/8/8/8/8/R3R1K1/b",      // rook and rook on one rank (not on the king)
        "4k3/8/8/8/8/8/8/4RK1R/b",       // two rooks, one on the file
        "R3k3/8/8/8/8/8/8/4R1K1/b",      // rook on the rank and rook on the file
        "4k3/8/3N1N2/1B6/8/8/8/4K3/b",   // bishop and two knights: the second knight records nothing
        "4k3/8/8/1B6/8/8/8/4R1K1/b",     // rook, then the cheaper bishop: a double check
        "4k3/8/3N4/8/Q7/8/8/4K3/b",      // knight, then the dearer queen: a single check
    };
    refresh_table_sets();
    for (const char* position : positions) {
        load_game(position);
        compare_passes();
    }
    EXPECT_EQ(double_checks_seen, 3);
}

// Of two equally cheap men the one of the first lane takes (east before
// west, north before south), which decides here what stands behind it: with
// the queen whose rook follows taken first, white wins a pawn's worth; the
// other queen first, nothing.
TEST_F(BitboardSetsTest, StaticExchangeTakesEquallyCheapMenLaneByLane) {
    struct Case {
        const char* position;
        int square;
        int32_t value;
    };
    const Case cases[] = {
        {"7k/8/8/3rp3/1QQqQR2/8/8/7K/w", 54, 100},     // queens east and west of d4, a rook behind the east one
        {"k7/8/3R4/3Qp3/3qr3/3Q4/3Q4/7K/w", 54, 100},  // queens north and south, a rook behind the north one
    };
    for (const Case& c : cases) {
        load_game(c.position);
        EXPECT_EQ(static_exchange_by_lanes(c.square), c.value) << c.position;
        EXPECT_EQ(static_exchange(c.square), c.value) << c.position;
    }
}

// The one-look-up reach of rooks and bishops against the reach walked line by
// line, for every pattern of men on the squares that can stop them, from
// every square.
TEST(SliderSetsTest, LookUpEqualsTheLinesForEveryPattern) {
    for (int s = 0; s < 64; ++s) {
        for (const bool rook : {true, false}) {
            const SliderIndex& index = rook ? SLIDERS.rook[s] : SLIDERS.bishop[s];
            int wrong = 0;
            Bitboard pattern = 0;
            do {
                // Men outside the blocking squares must not matter either.
                const Bitboard men = pattern | ~index.blockers;
                const Bitboard walked = rook ? rook_reach_by_lines(s, men) : bishop_reach_by_lines(s, men);
                wrong += (rook ? rook_reach(s, men) : bishop_reach(s, men)) != walked;
                pattern = (pattern - index.blockers) & index.blockers;
            } while (pattern != 0);
            EXPECT_EQ(wrong, 0) << (rook ? "rook on " : "bishop on ") << s;
        }
    }
}

}  // namespace
