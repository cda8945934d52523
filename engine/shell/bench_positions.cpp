/*
 * Runs fixed-depth searches on a built-in table of positions and reports the move, value and node
 * count of each. A run first goes through set_up, which resets the engine, switches on the row's
 * variant and loads the board. Then search_loaded clears the hash table, computes one move and
 * copies the result out of the shared search state. Engine, settings and search are globals, so a
 * run overwrites what the one before it left there.
 */
#include "engine/shell/bench_positions.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

namespace korvane {

namespace {

// Many variant rows share the orthodox starting board and differ only in the setting they switch
// on. Adding, dropping or editing a row changes the node total that run_bench prints.
const BenchPosition POSITIONS[] = {
    {"start", nullptr, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"e4", nullptr, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/b"},
    {"sicilian", nullptr, "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R/b"},
    {"italian", nullptr, "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R/w"},
    {"queens-gambit", nullptr, "rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR/b"},
    {"middle-1", nullptr, "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R/w"},
    {"middle-2", nullptr, "r2q1rk1/1b2bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/R4RK1/w"},
    {"middle-3", nullptr, "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R/b"},
    {"middle-4", nullptr, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1/w"},
    {"tactics", nullptr, "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R/b"},
    {"endgame-rook", nullptr, "8/5pk1/6p1/8/3R4/6P1/5PKP/3r4/w"},
    {"endgame-pawns", nullptr, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w"},
    {"endgame-queen", nullptr, "8/8/3k4/8/8/3K4/3Q4/8/w"},
    {"endgame-minor", nullptr, "8/4kp2/2n3p1/8/3B4/5P2/4K1P1/8/w"},
    {"kpk", nullptr, "8/8/8/4k3/8/8/4P3/4K3/w"},
    {"mate-in-1", nullptr, "6k1/5ppp/8/8/8/8/8/R5K1/w"},
    {"mate-in-2", nullptr, "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R/w"},
    {"rook-mate", nullptr, "k7/8/8/2K5/8/8/8/7R/w"},
    {"checks", nullptr, "6k1/5p1p/6pB/8/8/8/1q3PPP/3Q2K1/w"},
    {"promotion", nullptr, "8/P7/8/8/8/8/5k1p/7K/w"},
    {"nightrider", &settings.variant_nightrider, "rhbqkbhr/pppppppp/8/8/8/8/PPPPPPPP/RHBQKBHR/w"},
    {"knightmate", &settings.variant_knightmate, "rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/w"},
    {"chancellor", &settings.variant_chancellor, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"archbishop", &settings.variant_archbishop, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"knightwazir", &settings.variant_knight_as_wazir, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"knightferz", &settings.variant_knight_as_ferz, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"knightkorvane", &settings.variant_knight_as_korvane, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"knightalfil", &settings.variant_knight_as_alfil, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"extinct", &settings.variant_extinct, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"gridchess", &settings.variant_gridchess, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"rooksquare", &settings.variant_rooksquare, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"shatranj", &settings.variant_shatranj, "rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR/w"},
    {"fischerandom", &settings.variant_fischerandom, "bbrknnqr/pppppppp/8/8/8/8/PPPPPPPP/BBRKNNQR/w"},
    {"nocastle", &settings.variant_nocastle, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"},
    {"wildcastle", &settings.variant_wildcastle, "rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR/w"},
};
constexpr int POSITION_COUNT = sizeof POSITIONS / sizeof POSITIONS[0];

BenchResult search_loaded(int depth) {
    game.engine_side = position.side_to_move;
    clear_level();
    // The setting is an int8_t, so a caller that does not go through read_bench_depth must pass a
    // depth that fits.
    settings.brute_force_depth = static_cast<int8_t>(depth);
    const int32_t configured = settings.use_hashtables;
    // The setting is 1 only while the table is cleared and is then put back, so the search itself
    // runs with the configured value.
    settings.use_hashtables = 1;
    clear_hash_table();
    settings.use_hashtables = configured;
    // The search's own printing is captured to keep the bench table at one line per position.
    output_capture_begin();
    compute_move();
    output_capture_end();
    BenchResult r{};
    // A root without a best move leaves no board square in best_from, and the result then reads
    // "none".
    if (is_board_square(search.ply[0].best_from))
        move_text(search.ply[0].best_from, search.ply[0].best_to, position.side_to_move, r.move);
    else
        std::strcpy(r.move, "none");
    r.value = search.ply[0].value;
    r.nodes = search.node_count;
    return r;
}

// The parameter hides the global position inside this function; the calls below work on the global
// one.
void set_up(int32_t* variant_flag, const char* position) {
    reset_engine_state();
    // The table is reserved on the first run only; later runs find the pointer set and reuse it.
    if (hash_table == nullptr) {
        output_capture_begin();
        reserve_hash_table();
        output_capture_end();
    }
    double_king_value = 2 * piece_value[KING];
    // The flag goes on after the reset, which brings back the built-in settings, and before
    // select_variant, so that a variant lasts for one position only.
    if (variant_flag != nullptr) {
        *variant_flag = 1;
        output_capture_begin();
        select_variant();
        output_capture_end();
    }
    reset_castling_rights();
    set_position_text(position);
    load_position();
}

}  // namespace

int bench_position_count() { return POSITION_COUNT; }

// The index is not checked: it must be from 0 to bench_position_count() - 1.
const BenchPosition& bench_position(int index) { return POSITIONS[index]; }

BenchResult run_bench_position(int index, int depth) {
    const BenchPosition& p = POSITIONS[index];
    set_up(p.variant_flag, p.position);
    return search_loaded(depth);
}

BenchResult run_fixed_depth_search(const char* position, int depth) {
    set_up(nullptr, position);
    return search_loaded(depth);
}

void run_bench(int depth) {
    double total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < POSITION_COUNT; ++i) {
        const BenchResult r = run_bench_position(i, depth);
        total += r.nodes;
        out("%2d %-14s %-6s %6d %10.0f\n", i + 1, POSITIONS[i].label, r.move, r.value, r.nodes);
    }
    // The time covers the resets, set-ups and printing as well as the searches, so the speed of a
    // shallow bench is weighed down by them.
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    out("Nodes searched: %.0f\n", total);
    // A clock that shows no time passed gives 0 instead of a division by zero.
    out("Nodes/second: %.0f\n", seconds.count() > 0 ? total / seconds.count() : 0.0);
}

bool read_bench_depth(const char* text, int& depth) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "12x" fails because end stops at the x, and an empty text because end never moves. A number
    // too big for long comes back as the largest or smallest long and fails the range test. depth
    // is written only on success.
    if (end == text || *end != '\0' || value < 1 || value > MAX_SEARCH_PLY) return false;
    depth = static_cast<int>(value);
    return true;
}

}  // namespace korvane
