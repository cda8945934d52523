// Search speed: nodes per second of whole fixed-depth move computations
// (walk, node entry, ordering, evaluation, table) on the start position and
// on Kiwipete.  The node counts are deterministic; the rate is the figure.
#include <benchmark/benchmark.h>

#include "engine/shell/bench_positions.h"

namespace {

using namespace korvane;

void run_search(benchmark::State& state, const char* position) {
    const int depth = static_cast<int>(state.range(0));
    double nodes = 0;
    for (auto _ : state) {
        const BenchResult r = run_fixed_depth_search(position, depth);
        nodes = r.nodes;
        benchmark::DoNotOptimize(r.value);
    }
    state.counters["nodes"] = nodes;
    state.counters["nodes_per_second"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SearchStart(benchmark::State& state) {
    run_search(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w");
}
void BM_SearchKiwipete(benchmark::State& state) {
    run_search(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w");
}

BENCHMARK(BM_SearchStart)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchKiwipete)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
