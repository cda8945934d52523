// Evaluations per second on a set of middlegame positions.  Each position is
// set up once with the attack maps of its node; the loop then evaluates it
// again and again (the node count moves on every time, so nothing is reused).
#include <benchmark/benchmark.h>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/eval/eval.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

namespace {

using namespace korvane;

const char* const MIDDLEGAMES[] = {
    "r1bq1rk1/pp3ppp/2n1pn2/3p4/1bPP4/2N1PN2/PP1B1PPP/R2QKB1R/w",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R/w",
    "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1/w",
    "2rq1rk1/pb2bppp/1pn1pn2/2pp4/3P4/1PN1PN2/PBQ1BPPP/2RR2K1/w",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1/w",
    "rnbq1rk1/pp2ppbp/3p1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R/b",
    "r3kb1r/pp1n1ppp/2p1pn2/q2p4/2PP4/2N1PN2/PPQ2PPP/R1B1KB1R/w",
    "r2qr1k1/1b1nbppp/p2p1n2/1p2p3/3PP3/1BN2N1P/PP3PP1/R1BQR1K1/b",
};

void set_up(const char* position) {
    reset_engine_state();
    copy_configured_piece_values();
    double_king_value = 2 * piece_value[KING];
    reset_castling_rights();
    set_position_text(position);
    load_position();
    build_node_maps();
    game.home_piece_count = count_home_pieces();
}

void BM_EvaluateMiddlegame(benchmark::State& state) {
    set_up(MIDDLEGAMES[state.range(0)]);
    for (auto _ : state) {
        search.node_count += 1;
        benchmark::DoNotOptimize(search.evaluate());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateMiddlegame)->DenseRange(0, std::size(MIDDLEGAMES) - 1);

// All positions in turn, each evaluated once per round.
void BM_EvaluateMiddlegameSet(benchmark::State& state) {
    constexpr int count = std::size(MIDDLEGAMES);
    for (auto _ : state) {
        state.PauseTiming();
        set_up(MIDDLEGAMES[state.iterations() % count]);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            search.node_count += 1;
            benchmark::DoNotOptimize(search.evaluate());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EvaluateMiddlegameSet);

}  // namespace

BENCHMARK_MAIN();
