// Thousands of random and mutated position strings: the loader must keep
// board, lists, kings and material consistent, and never leave its tables.
#include <cstring>
#include <random>
#include <string>

#include "engine/board/consistency.h"
#include "engine/rules/pieces.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

// Loads 6000 strings, random and mutated seeds by turns, and after each checks that the loaded
// model agrees with itself and no piece list exceeds its limit. The generator starts from a
// constant, so a rerun with the same standard library repeats the strings. The first fatal failure
// ends the run.
const char* const SEEDS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
    "rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/b Nf7-h6+!",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w",
    "QQQQQQQQ/QQQQQQQQ/8/8/8/8/PPPPPPPP/K6k/w",
};
const char ALPHABET[] = "pnbrqkhmsuPNBRQKHMSU0123456789/ wb-!?x\n\t*";

std::string random_string(std::mt19937& rng) {
    // The bounds are inclusive and sizeof counts the closing zero, hence minus 2 for the last
    // letter.
    std::uniform_int_distribution<int> length(0, 400), pick(0, sizeof ALPHABET - 2);
    std::string text(static_cast<size_t>(length(rng)), ' ');
    for (char& c : text) c = ALPHABET[pick(rng)];
    return text;
}

std::string mutate(std::string text, std::mt19937& rng) {
    std::uniform_int_distribution<int> edits(1, 6), byte(1, 255), pick(0, sizeof ALPHABET - 2);
    for (int n = edits(rng); n > 0; --n) {
        // An empty text skips the modulo by zero; inserting at 0 still lets it grow.
        size_t at = text.empty() ? 0 : rng() % text.size();
        switch (rng() % 4) {
            case 0: if (!text.empty()) text[at] = static_cast<char>(byte(rng)); break;
            case 1: text.insert(at, 1, ALPHABET[pick(rng)]); break;
            case 2: if (!text.empty()) text.erase(at, 1); break;
            default: text.insert(at, text.substr(0, rng() % 40)); break;
        }
    }
    return text;
}

void expect_consistent_position(const std::string& text) {
    const char* fault = position_inconsistency(0, position.side_to_move);
    ASSERT_EQ(fault, nullptr) << fault << ": " << text;
    for (const PieceList& list : position.piece_list) ASSERT_LE(list.count, PIECE_LIST_LIMIT) << text;
}

}  // namespace

TEST_F(EngineTest, FuzzedPositionStringsKeepTheModelConsistent) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 6000; ++round) {
        // Even rounds still reach all five seeds: rounds 0, 2, 4, 6, 8 give 0, 2, 4, 1, 3.
        std::string text = round % 2 ? random_string(rng) : mutate(SEEDS[round % 5], rng);
        for (int8_t* state = &position.ply_state[0].castle_white_short; state <= &position.ply_state[0].castle_black_long; ++state)
            *state = 1;
        load(text.c_str());
        expect_consistent_position(text);
        // ASSERT leaves only the helper, so the test must stop itself.
        if (HasFatalFailure()) return;
    }
}
