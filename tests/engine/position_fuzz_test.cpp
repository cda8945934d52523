// Thousands of random and mutated position strings: the loader must keep
// board, lists, kings and material consistent, and never leave its tables.
#include <cstring>
#include <random>
#include <string>

#include "engine/rules/pieces.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

const char* const SEEDS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
    "rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/b Nf7-h6+!",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w",
    "QQQQQQQQ/QQQQQQQQ/8/8/8/8/PPPPPPPP/K6k/w",
};
const char ALPHABET[] = "pnbrqkhmsuPNBRQKHMSU0123456789/ wb-!?x\n\t*";

std::string random_string(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(0, 400), pick(0, sizeof ALPHABET - 2);
    std::string text(static_cast<size_t>(length(rng)), ' ');
    for (char& c : text) c = ALPHABET[pick(rng)];
    return text;
}

std::string mutate(std::string text, std::mt19937& rng) {
    std::uniform_int_distribution<int> edits(1, 6), byte(1, 255), pick(0, sizeof ALPHABET - 2);
    for (int n = edits(rng); n > 0; --n) {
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
    int32_t white = 0, black = 0;
    int men = 0;
    for (int i = 0; i < 120; ++i) {
        int code = board[i];
        ASSERT_TRUE(code == EDGE || code == EMPTY || (code >= 2 && code <= 7) || (code >= -7 && code <= -2))
            << text;
        if (!is_board_square(i)) {
            ASSERT_EQ(code, EDGE) << text;
            continue;
        }
        if (code >= 2) white += piece_value[code];
        if (code <= -2) black += piece_value[-code];
        if (code != KING && code != -KING && (code >= 2 || code <= -2)) ++men;
    }
    ASSERT_EQ(white, white_material[0]) << text;
    ASSERT_EQ(black, black_material[0]) << text;
    int listed = 0;
    for (int i = 0; i < PIECE_LIST_COUNT; ++i) {
        const PieceList& list = piece_list[i];
        ASSERT_LE(list.count, PIECE_LIST_LIMIT) << text;
        for (int slot = 0; slot < list.count; ++slot) ASSERT_EQ(board[list.squares[slot]], list.code) << text;
        ASSERT_EQ(list.squares[list.count], 0) << text;
        listed += list.count;
    }
    ASSERT_EQ(listed, men) << text;
    ASSERT_TRUE(white_king_square == 0 || board[white_king_square] == KING) << text;
    ASSERT_TRUE(black_king_square == 0 || board[black_king_square] == -KING) << text;
    uint32_t a, b;
    compute_keys(a, b);
    ASSERT_EQ(a, ply_state[0].key_a) << text;
}

}  // namespace

TEST_F(EngineTest, FuzzedPositionStringsKeepTheModelConsistent) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 6000; ++round) {
        std::string text = round % 2 ? random_string(rng) : mutate(SEEDS[round % 5], rng);
        for (int8_t* state = &ply_state[0].castle_white_short; state <= &ply_state[0].castle_black_long; ++state)
            *state = 1;
        load(text.c_str());
        expect_consistent_position(text);
        if (HasFatalFailure()) return;
    }
}
