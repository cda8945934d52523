// Move ordering's prevalues on whole generated lists: the black scorer is the
// white one mirrored (same terms, opposite sign, ranks turned round), the
// table move comes first for either side unless the diagnostic number turns
// that off, and the killers add their bonus under each killer setting; the
// next move is the first remaining one with the best prevalue, ties and
// values beyond the mate bounds included.
#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "engine/config/experiments.h"
#include "engine/rules/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "position_text.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

using Move = std::pair<int, int>;
using Prevalues = std::map<Move, int32_t>;

// Tactics on both wings: captures, pawn threats, hanging and defended men,
// lines through the moving man, castling.
const char* const BUSY_POSITION = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w";

// A square (or a side-relative promotion code, kept as it is) seen from the other side.
int mirrored_square(int square) { return square > 98 ? square : 10 * (11 - square / 10) + square % 10; }

class OrderingTest : public SearchTest {
protected:
    // Loads `text`, generates its list at ply 0 and scores it; every
    // move with its prevalue.
    static Prevalues score(const std::string& text) {
        reset_castling_rights();
        load(text.c_str());
        position.current_ply = 0;
        build_node_maps();
        korvane::search.ply[0].move_count = static_cast<int16_t>(generated_count);
        korvane::search.score_prevalues(position.side_to_move);
        Prevalues values;
        for (int i = 0; i < korvane::search.ply[0].move_count; ++i) values[{move_from[0][i], move_to[0][i]}] = korvane::search.ply[0].prevalue[i];
        return values;
    }
    static void clear_table_move() { korvane::search.current_entry.from = korvane::search.current_entry.to = 0; }
};

}  // namespace

TEST_F(OrderingTest, BlackScorerIsTheWhiteOneMirrored) {
    clear_table_move();
    const Prevalues white = score(BUSY_POSITION);
    const Prevalues black = score(mirrored(BUSY_POSITION));
    ASSERT_EQ(white.size(), black.size());
    int differing = 0;
    for (const auto& [move, value] : white) {
        const auto other = black.find({mirrored_square(move.first), mirrored_square(move.second)});
        ASSERT_NE(other, black.end()) << move.first << "-" << move.second;
        EXPECT_EQ(other->second, -value) << move.first << "-" << move.second;
        differing += value != white.begin()->second;
    }
    EXPECT_GT(differing, 10);  // the list is really told apart by its prevalues
}

TEST_F(OrderingTest, TableMoveComesFirstForEitherSide) {
    clear_table_move();
    const Move knight_takes{65, 86};  // Ne5xf7
    const int32_t plain = score(BUSY_POSITION).at(knight_takes);
    korvane::search.current_entry.from = static_cast<int8_t>(knight_takes.first);
    korvane::search.current_entry.to = static_cast<int8_t>(knight_takes.second);
    EXPECT_EQ(score(BUSY_POSITION).at(knight_takes), 30002);
    korvane::search.current_entry.from = static_cast<int8_t>(mirrored_square(knight_takes.first));
    korvane::search.current_entry.to = static_cast<int8_t>(mirrored_square(knight_takes.second));
    EXPECT_EQ(score(mirrored(BUSY_POSITION)).at({korvane::search.current_entry.from, korvane::search.current_entry.to}), -30002);
    // The diagnostic number 10 scores the table move like any other.
    settings.magic_number = number_of(Experiment::NO_TABLE_MOVE_FIRST);
    korvane::search.current_entry.from = static_cast<int8_t>(knight_takes.first);
    korvane::search.current_entry.to = static_cast<int8_t>(knight_takes.second);
    EXPECT_EQ(score(BUSY_POSITION).at(knight_takes), plain);
    EXPECT_NE(plain, 30002);
}

namespace {

struct KillerBonusCase {
    const char* name;
    int simple;  // simple_killers
    int magic;   // magic_number
    int32_t first_bonus;
    int32_t second_bonus;
};

const KillerBonusCase KILLER_BONUS_CASES[] = {
    {"Off", 0, 0, 0, 0},
    {"Simple", 1, 0, 298, 238},
    {"Mate", 2, 0, 150, 120},
    {"Advanced", -1, 0, 150, 120},
    {"TunedLow", 2, 210, 270, 220},
    {"TunedHigh", 2, 260, 298, 248},
    {"SimpleIgnoresTuning", 1, 210, 298, 238},
};

class KillerBonusTest : public OrderingTest, public ::testing::WithParamInterface<KillerBonusCase> {};

}  // namespace

TEST_P(KillerBonusTest, KillersAddTheirBonusForEitherSide) {
    const KillerBonusCase& c = GetParam();
    clear_table_move();
    for (bool black : {false, true}) {
        const std::string position = black ? mirrored(BUSY_POSITION) : std::string(BUSY_POSITION);
        const auto side_square = [black](int square) { return black ? mirrored_square(square) : square; };
        const Move first{side_square(31), side_square(41)};   // a2-a3 (a7-a6 when mirrored)
        const Move second{side_square(37), side_square(47)};  // g2-g3 (g7-g6)
        settings.simple_killers = 0;
        settings.magic_number = 0;
        korvane::search.ply[0].killer_1 = korvane::search.ply[0].killer_2 = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
        const Prevalues plain = score(position);
        settings.simple_killers = c.simple;
        settings.magic_number = c.magic;
        korvane::search.ply[0].killer_1 = Killer{static_cast<int8_t>(first.first), static_cast<int8_t>(first.second), 3};
        korvane::search.ply[0].killer_2 = Killer{static_cast<int8_t>(second.first), static_cast<int8_t>(second.second), 1};
        const Prevalues with_killers = score(position);
        const int sign = black ? -1 : 1;
        EXPECT_EQ(with_killers.at(first) - plain.at(first), sign * c.first_bonus) << (black ? "black" : "white");
        EXPECT_EQ(with_killers.at(second) - plain.at(second), sign * c.second_bonus) << (black ? "black" : "white");
        for (const auto& [move, value] : plain) {
            if (move == first || move == second) continue;
            EXPECT_EQ(with_killers.at(move), value) << move.first << "-" << move.second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, KillerBonusTest, ::testing::ValuesIn(KILLER_BONUS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// One move row as the walk sees it: each slot's move (a tag standing for
// its squares), prevalue and expected loss.
struct Row {
    std::array<int8_t, MOVE_ROW_ROOM> from{}, to{};
    std::array<int32_t, MOVE_SLOTS> prevalue{}, loss{};
};

Row row_at(int at_ply) {
    Row row;
    for (int i = 0; i < MOVE_ROW_ROOM; ++i) {
        row.from[i] = move_from[at_ply][i];
        row.to[i] = move_to[at_ply][i];
        row.prevalue[i] = korvane::search.ply[at_ply].prevalue[i];
        row.loss[i] = korvane::search.ply[at_ply].expected_loss[i];
    }
    return row;
}

// The choice written as the plainest scan: the first remaining slot whose
// prevalue is better for the side than every earlier one and than the mate
// bound against it, swapped into the current slot.
void select_by_plain_scan(Row& row, int first, int count, int side) {
    int best = -1;
    int32_t best_value = side == WHITE ? -MATE_VALUE : MATE_VALUE;
    for (int i = first; i < count; ++i) {
        const int32_t v = row.prevalue[i];
        if (side == WHITE ? v > best_value : v < best_value) {
            best = i;
            best_value = v;
        }
    }
    if (best <= first) return;
    std::swap(row.from[first], row.from[best]);
    std::swap(row.to[first], row.to[best]);
    std::swap(row.prevalue[first], row.prevalue[best]);
    std::swap(row.loss[first], row.loss[best]);
}

}  // namespace

// Seeded rows of every length up to a long list, for both sides, with
// prevalues drawn from a few values (so that ties abound, and a tie's
// earlier slot must win even after earlier swaps moved it) and from the
// mate bounds and beyond (never chosen): every move of the list is chosen
// in turn, as the walk does, and the whole row must match the plain scan's
// after each choice.
TEST_F(OrderingTest, NextMoveIsThePlainScansChoiceTiesIncluded) {
    constexpr int AT_PLY = 3;
    const int32_t drawn[] = {-MATE_VALUE - 1, -MATE_VALUE, -40, 0, 0, 7, 7, 7, 120, MATE_VALUE, MATE_VALUE + 1};
    std::mt19937 random(20261218);
    for (int count = 0; count <= 70; ++count) {
        for (int side : {WHITE, BLACK}) {
            for (int trial = 0; trial < 6; ++trial) {
                for (int i = 0; i < MOVE_ROW_ROOM; ++i) {
                    move_from[AT_PLY][i] = static_cast<int8_t>(i % 120);
                    move_to[AT_PLY][i] = static_cast<int8_t>(i / 120);
                    korvane::search.ply[AT_PLY].prevalue[i] = drawn[random() % std::size(drawn)];
                    korvane::search.ply[AT_PLY].expected_loss[i] = -static_cast<int32_t>(i);
                }
                position.side_to_move = static_cast<int8_t>(side);
                korvane::search.ply[AT_PLY].move_count = static_cast<int16_t>(count);
                Row expected = row_at(AT_PLY);
                // The walk may also start past the first slot.
                const int start = trial == 5 && count > 0 ? static_cast<int>(random() % count) : 0;
                for (int first = start; first < count; ++first) {
                    korvane::search.ply[AT_PLY].move_index = static_cast<int16_t>(first);
                    korvane::search.select_next_move(AT_PLY);
                    select_by_plain_scan(expected, first, count, side);
                    const Row row = row_at(AT_PLY);
                    ASSERT_TRUE(row.from == expected.from && row.to == expected.to &&
                                row.prevalue == expected.prevalue && row.loss == expected.loss)
                        << "count " << count << " side " << side << " trial " << trial << " slot " << first;
                }
            }
        }
    }
}
