// Perft speed: leaves per second of the generator, attack maps and
// make/unmake, on the start position and on Kiwipete.
#include <benchmark/benchmark.h>

#include "engine/board/board.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/rules/pieces.h"
#include "engine/shell/shell.h"

namespace {

using namespace korvane;

void load_for_perft(const char* position) {
    reset_engine_state();
    reset_castling_rights();
    set_position_text(position);
    load_position();
    underpromotion_rule = UNDERPROMOTION_ALWAYS;
}

// The setup stays outside the timed loop, so every iteration starts from whatever the previous
// perft call left on the board. The leaf counts agree only if perft takes back each move it makes.
void run_perft(benchmark::State& state, const char* position) {
    load_for_perft(position);
    int depth = static_cast<int>(state.range(0));
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    // The library multiplies this value by the number of iterations before dividing by the time,
    // so it must be the leaves of one call, not a running total: 3 iterations of 1000 leaves in 2
    // seconds give 1500 per second.
    state.counters["leaves_per_second"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PerftStart(benchmark::State& state) {
    run_perft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w");
}
void BM_PerftKiwipete(benchmark::State& state) {
    run_perft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w");
}

BENCHMARK(BM_PerftStart)->Arg(5)->Unit(benchmark::kMillisecond);
// A fixed single iteration keeps this deeper run from being repeated to fill the library's minimum
// time.
BENCHMARK(BM_PerftStart)->Arg(6)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PerftKiwipete)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
