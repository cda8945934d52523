// The bitboard prototypes against the routines they would replace, per call:
// the scan of one side (map and check state), the piece walk of the
// evaluation, and perft with its last ply judged from the sets.  Each pair
// runs on the same positions with the same inputs, and the two members of a
// pair give the same results (tests/engine/bitboard_sets_test.cpp).
#include <benchmark/benchmark.h>

#include <iterator>

#include "engine/board/board.h"
#include "engine/eval/activity_masks.h"
#include "engine/eval/eval.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"

namespace {

using namespace korvane;

// The start, Kiwipete and middlegames of the evaluation benchmark.
const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
    "r1bq1rk1/pp3ppp/2n1pn2/3p4/1bPP4/2N1PN2/PP1B1PPP/R2QKB1R/w",
    "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1/w",
    "2rq1rk1/pb2bppp/1pn1pn2/2pp4/3P4/1PN1PN2/PBQ1BPPP/2RR2K1/w",
    "rnbq1rk1/pp2ppbp/3p1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R/b",
};
constexpr int POSITION_COUNT = static_cast<int>(std::size(POSITIONS));

void set_up(int index) {
    reset_engine_state();
    copy_configured_piece_values();
    reset_castling_rights();
    set_position_text(POSITIONS[index]);
    load_position();
    refresh_table_sets();
    build_node_maps();
}

// ---- the scan of the side that has just moved -------------------------------

void BM_ScanByWalk(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scan_side_that_moved();
        benchmark::DoNotOptimize(white_attacks);
        benchmark::DoNotOptimize(black_attacks);
    }
}
BENCHMARK(BM_ScanByWalk)->DenseRange(0, POSITION_COUNT - 1);

// The sets of the men as make and unmake would keep them; the map and check
// state from them.
void BM_ScanBySets(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    const BoardSets men = board_sets();
    const int mover = -position.side_to_move;
    int8_t* map = mover > 0 ? white_attacks : black_attacks;
    for (auto _ : state) {
        benchmark::DoNotOptimize(men);
        const AttackSets sets = build_attack_sets(mover, PassKind::Scan, men);
        write_attack_map(mover, sets, map);
        benchmark::DoNotOptimize(sets.check);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ScanBySets)->DenseRange(0, POSITION_COUNT - 1);

// The same with the sets of the men read from the board first.
void BM_ScanBySetsFromBoard(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    const int mover = -position.side_to_move;
    int8_t* map = mover > 0 ? white_attacks : black_attacks;
    for (auto _ : state) {
        const AttackSets sets = build_attack_sets(mover, PassKind::Scan, board_sets());
        write_attack_map(mover, sets, map);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ScanBySetsFromBoard)->DenseRange(0, POSITION_COUNT - 1);

// ---- the piece walk of the evaluation -------------------------------------------

void BM_PieceWalk(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    phase = 10;
    for (auto _ : state) {
        piece_activity_by_walk();
        benchmark::DoNotOptimize(mobility_score);
    }
}
BENCHMARK(BM_PieceWalk)->DenseRange(0, POSITION_COUNT - 1);

// The maps as sets, as the node's passes would leave them beside the maps.
void BM_PieceWalkByMasks(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    phase = 10;
    const BoardSets men = board_sets();
    const MapSets maps = map_sets_from_maps();
    for (auto _ : state) {
        benchmark::DoNotOptimize(men);
        benchmark::DoNotOptimize(maps);
        benchmark::DoNotOptimize(activity_by_masks(men, maps));
    }
}
BENCHMARK(BM_PieceWalkByMasks)->DenseRange(0, POSITION_COUNT - 1);

// The same with both sets read from the board and the maps first.
void BM_PieceWalkByMasksFromMaps(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    phase = 10;
    for (auto _ : state) benchmark::DoNotOptimize(activity_by_masks(board_sets(), map_sets_from_maps()));
}
BENCHMARK(BM_PieceWalkByMasksFromMaps)->DenseRange(0, POSITION_COUNT - 1);

// ---- perft ----------------------------------------------------------------------

// Leaves per second of perft from a position to a depth, its last ply judged
// one way or the other.
template <LeafTest Judged>
void run_perft(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    const int depth = static_cast<int>(state.range(1));
    perft_leaf_test = Judged;
    uint64_t leaves = 0;
    for (auto _ : state) leaves = perft(depth);
    perft_leaf_test = LEAF_BY_SETS;
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves_per_second"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_PerftByScan(benchmark::State& state) { run_perft<LEAF_SCAN_ALWAYS>(state); }
void BM_PerftBySets(benchmark::State& state) { run_perft<LEAF_BY_SETS>(state); }
BENCHMARK(BM_PerftByScan)->Args({0, 4})->Args({1, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftBySets)->Args({0, 4})->Args({1, 3})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
