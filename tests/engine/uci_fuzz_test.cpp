// Thousands of random and mutated UCI lines sent to the front end
// in-process.  After every batch the game position must be whole, only
// protocol lines may have been printed, and the last best move must be a
// legal move of the position (or 0000 after a refused one).  Run under the
// sanitizer build, a read outside any table fails the test as well.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/board/consistency.h"
#include "engine/config/settings.h"
#include "uci_fixture.h"

using namespace korvane;

namespace {

// Builds UCI lines from a seeded generator and checks what the front end makes of them.
// random_line hands out a SAFE_GO search untouched, or a vocabulary line or raw bytes that have
// been through mutate. The test drops a line holding the word go unless it is exactly a SAFE_GO
// entry, joins the rest into a batch and adds a known ending, so that the final answer can be
// judged. start_game runs once, so later batches meet the state that earlier ones left.
const char* const VOCABULARY[] = {
    "uci", "isready", "ucinewgame", "debug on", "debug off", "ponderhit", "stop", "register later",
    "setoption name Move Overhead value 30", "setoption name Mobility value 20",
    "setoption name Mate Search value 0", "setoption name Clear Hash",
    "setoption name UCI_Variant value normal", "setoption name UCI_Variant value knightmate",
    "setoption name UCI_Variant value fischerandom", "setoption name UCI_Variant value shatranj",
    "setoption name UCI_Variant value extinct", "setoption name UCI_Variant value wildcastle",
    "position startpos", "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
    "position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3 d5a5",
    "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1 e8c8",
    "position fen 8/1P4k1/8/8/8/8/6p1/4K3 w - - 0 1 moves b7b8n g2g1r",
    "position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1 moves d5e6",
    "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "position fen rnbqkbnr/pppppppp w",
    "position fen 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",
};

// Searches that stay short whatever the position; a line that holds the word
// go in any other form is not sent, since a mutated limit could think long.
const char* const SAFE_GO[] = {
    "go depth 2", "go nodes 400", "go movetime 20", "go wtime 250 btime 250", "go wtime 400 btime 400 winc 5 binc 5",
    "go wtime 300 btime 300 movestogo 2", "go mate 1", "go infinite", "go ponder",
};

// Makes none to three random edits, so about one call in four edits nothing. The newline and NUL
// filter at the end runs even then, which is why random_line sends its raw bytes through here as
// well.
std::string mutate(std::string line, std::mt19937& random) {
    const int changes = static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        // The place may equal the length: insert and substr accept that, while erase and overwrite
        // test for it first.
        const size_t at = line.empty() ? 0 : random() % (line.size() + 1);
        switch (random() % 5) {
            case 0: line.insert(at, 1, static_cast<char>(random() % 256)); break;
            case 1: if (at < line.size()) line.erase(at, 1); break;
            case 2: if (at < line.size()) line[at] = static_cast<char>(' ' + random() % 95); break;
            case 3: line = line.substr(0, at); break;
            default: line.insert(at, std::string(random() % 300, static_cast<char>('a' + random() % 26)));
        }
    }
    // A newline left inside would make two commands of one line, and has_word_go does not take a
    // newline as a word border, so a go behind it would pass the filter.
    std::string clean;
    for (char c : line)
        if (c != '\n' && c != '\0') clean.push_back(c);
    return clean;
}

// Finds go only as a whole word. In "xgo go" the hit at 1 has an x before it, the search resumes
// at 3, and the hit at 4 counts.
bool has_word_go(const std::string& line) {
    size_t at = 0;
    while ((at = line.find("go", at)) != std::string::npos) {
        const bool starts = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '\r';
        const bool ends = at + 2 == line.size() || line[at + 2] == ' ' || line[at + 2] == '\t' || line[at + 2] == '\r';
        if (starts && ends) return true;
        at += 2;
    }
    return false;
}

std::string random_line(std::mt19937& random) {
    const int vocabulary_size = sizeof VOCABULARY / sizeof VOCABULARY[0];
    const int go_size = sizeof SAFE_GO / sizeof SAFE_GO[0];
    switch (random() % 8) {
        // One draw in eight is a search, returned unmutated because the test lets only exact
        // entries through.
        case 0: return SAFE_GO[random() % go_size];
        case 1: {
            std::string bytes(random() % 40, ' ');
            for (char& c : bytes) c = static_cast<char>(random() % 256);
            return mutate(bytes, random);
        }
        default: return mutate(VOCABULARY[random() % vocabulary_size], random);
    }
}

bool is_protocol_line(const std::string& line) {
    for (const char* head : {"id name ", "id author ", "option name ", "uciok", "readyok", "info ", "bestmove "})
        if (line.rfind(head, 0) == 0) return true;
    return false;
}

class UciFuzz : public UciTest {};

}  // namespace

TEST_F(UciFuzz, RandomAndMutatedLinesLeaveAWholeGameAndLegalMoves) {
    std::mt19937 random(20260117);
    constexpr int BATCHES = 600;
    constexpr int LINES_PER_BATCH = 20;
    start_game();
    for (int batch = 0; batch < BATCHES; ++batch) {
        std::string input;
        for (int i = 0; i < LINES_PER_BATCH; ++i) {
            std::string line = random_line(random);
            if (has_word_go(line) && std::find(std::begin(SAFE_GO), std::end(SAFE_GO), line) == std::end(SAFE_GO))
                continue;
            input += line + "\n";
        }
        // The stop ends an infinite or ponder search the batch may have left running; the short
        // search after it supplies the answer checked below.
        const std::vector<std::string> lines = more(input + "stop\nposition startpos moves e2e3\ngo depth 1\n");
        ASSERT_EQ(position.current_ply, 0) << "batch " << batch;
        const char* fault = position_inconsistency(0, position.side_to_move);
        // The message is streamed only when the check fails, so a null fault is never printed.
        ASSERT_EQ(fault, nullptr) << fault << " in batch " << batch << ":\n" << input;
        for (const std::string& line : lines) ASSERT_TRUE(is_protocol_line(line)) << line << "\n" << input;
        // Ends the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        const std::string last = lines.back();
        ASSERT_EQ(last.rfind("bestmove ", 0), 0u) << last << "\n" << input;
        // The head "bestmove " is nine characters long, so substr(9) leaves the move.
        if (uci.refused)
            EXPECT_EQ(last, "bestmove 0000");
        else
            EXPECT_TRUE(is_legal(last.substr(9))) << last << "\n" << input;
    }
}
