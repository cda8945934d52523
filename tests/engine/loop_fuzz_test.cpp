// Thousands of random and mutated protocol lines sent to the command loop
// in-process.  After every batch the game position must still be whole: the
// search stack at the root, the engine's colour opposite the side to move,
// and board, piece lists, king squares and material agreeing.  Run under the
// sanitizer build, a read outside any table fails the test as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine/time/levels.h"
#include "loop_fixture.h"

using namespace korvane;

namespace {

const char* const VOCABULARY[] = {
    "xboard", "protover 2", "new", "force", "go", "ping 1", "ping", "draw", "result 1-0 {x}",
    "white", "black", "time 30000", "otim 29000", "time", "otim", "computer", "hard", "easy",
    "post", "nopost", "told hello there", "told", "ics -", "ics chess.server", "rating 1500 1600",
    "?", "sg", "savegames", "info", "variant knightmate", "exit", "usermove e2e4",
    "e2e4", "e7e5", "g1f3", "b8c6", "d2d4", "e7e8q", "a7a8n", "e1g1", "e8c8", "h2h4", "a2a1",
    "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "setboard 4k3/4P3/8/8/8/8/8/4K3 w - - 0 1",
    "setboard k7/8/8/8/8/8/4p3/K7 b - - 0 1",
    "setboard 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",
    "setboard r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "setboard 8/8/8/8/8/8/8/8 w",
    "setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "setboard kkkkkkkk/KKKKKKKK/8/8/8/8/8/8 w",
    "setboard pppppppp/PPPPPPPP/8/8/8/8/8/8/8/8/8 w",
};

// Words that end the process, hand the input to a menu or start long
// thinking (self-play, analysis, clock levels): tested elsewhere.
const char* const KEPT_OUT[] = {"exit", "quit", "help", "analyze", "e", "s", "e16", "e2", "e60",
                                "selfplay", "everplay", "st", "level", "sd"};

bool kept_out(const std::string& line) {
    std::string word = line.substr(0, line.find_first_of(" \t\r"));
    for (const char* w : KEPT_OUT)
        if (word == w) return true;
    return false;
}

std::string mutate(std::string line, std::mt19937& random) {
    int changes = static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        size_t at = line.empty() ? 0 : random() % (line.size() + 1);
        switch (random() % 5) {
            case 0: line.insert(at, 1, static_cast<char>(random() % 256)); break;
            case 1: if (at < line.size()) line.erase(at, 1); break;
            case 2: if (at < line.size()) line[at] = static_cast<char>(' ' + random() % 95); break;
            case 3: line = line.substr(0, at); break;
            default: line.insert(at, std::string(random() % 400, static_cast<char>('a' + random() % 26)));
        }
    }
    std::string clean;
    for (char c : line)
        if (c != '\n') clean.push_back(c);
    return clean;
}

std::string random_line(std::mt19937& random) {
    const int vocabulary_size = sizeof VOCABULARY / sizeof VOCABULARY[0];
    switch (random() % 10) {
        case 0: {  // bytes of any value
            std::string bytes(random() % 40, '\0');
            for (char& c : bytes) c = static_cast<char>(random() % 256);
            return mutate(bytes, random);
        }
        case 1: {  // a move word of random characters
            std::string word;
            for (int i = 0; i < 5; ++i) word.push_back(static_cast<char>('0' + random() % 75));
            return word;
        }
        default: return mutate(VOCABULARY[random() % vocabulary_size], random);
    }
}

// Board, lists, king squares and material of the game position agree.
void expect_whole_position() {
    int white_sum = 0, black_sum = 0, men = 0, kings = 0;
    for (int square = 21; square <= 98; ++square) {
        int code = board[square];
        if (!is_board_square(square)) {
            ASSERT_EQ(code, EDGE);
            continue;
        }
        if (code == EMPTY) continue;
        ASSERT_TRUE(code >= -KING && code <= KING && code != EMPTY && code != 0 && code != EDGE) << square;
        (code > 0 ? white_sum : black_sum) += piece_value[code > 0 ? code : -code];
        if (code == KING || code == -KING)
            ++kings;
        else
            ++men;
    }
    int listed = 0;
    for (const PieceList& list : position.piece_list) {
        for (int i = 0; i < list.count; ++i) ASSERT_EQ(board[list.squares[i]], list.code);
        listed += list.count;
    }
    EXPECT_EQ(listed, men);
    EXPECT_EQ(kings, 2);
    EXPECT_EQ(board[position.white_king_square], KING);
    EXPECT_EQ(board[position.black_king_square], -KING);
    EXPECT_EQ(position.white_material[0], white_sum);
    EXPECT_EQ(position.black_material[0], black_sum);
}

class LoopFuzz : public LoopTest {};

}  // namespace

TEST_F(LoopFuzz, RandomAndMutatedProtocolLinesLeaveAWholeGame) {
    std::mt19937 random(20261215);
    start_game();
    constexpr int BATCHES = 150;
    constexpr int LINES_PER_BATCH = 20;
    int lines_sent = 0;
    for (int batch = 0; batch < BATCHES; ++batch) {
        // Thinking stays short: no clock level, a shallow fixed depth.
        clear_level();
        settings.brute_force_depth = 2;
        settings.mate_search_depth = 0;
        std::string input;
        while (input.size() < 1 || lines_sent < (batch + 1) * LINES_PER_BATCH) {
            std::string line = random_line(random);
            if (kept_out(line)) continue;
            input += line + "\n";
            ++lines_sent;
        }
        run_loop(input);
        ASSERT_EQ(position.current_ply, 0) << "batch " << batch;
        ASSERT_EQ(game.engine_side, -position.side_to_move) << "batch " << batch;
        expect_whole_position();
        if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "batch " << batch << ":\n" << input;
    }
    EXPECT_EQ(lines_sent, BATCHES * LINES_PER_BATCH);
}
