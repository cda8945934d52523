// Fixture of the UCI tests: a session of the command loop that opens with
// `uci`, fed from a text, with the table reserved and the record files in a
// scratch folder; and the legal moves of the game position in UCI notation.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/rules/movegen.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/uci_state.h"
#include "loop_fixture.h"

class UciTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        korvane::output_capture_begin();
        korvane::reserve_hash_table();
        korvane::output_capture_end();
    }
    void TearDown() override {
        korvane::release_hash_table();
        LoopTest::TearDown();
    }

    // Start-up, then the loop on "uci" and `lines` until the input ends.
    // Returns the lines printed from the handshake on (the start-up texts
    // before it are the engine's banner).
    std::vector<std::string> session(const std::string& lines) {
        start_game();
        return uci_lines(run_loop("uci\n" + lines));
    }
    // Another session on the same engine, without a new start-up.
    std::vector<std::string> more(const std::string& lines) { return uci_lines(run_loop("uci\n" + lines)); }

    static std::vector<std::string> uci_lines(const std::string& printed) {
        std::vector<std::string> lines;
        size_t at = printed.find("id name ");
        if (at == std::string::npos) return lines;
        for (size_t end; (end = printed.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(printed.substr(at, end - at));
        if (at < printed.size()) lines.push_back(printed.substr(at));
        return lines;
    }

    static std::vector<std::string> starting_with(const std::vector<std::string>& lines, const std::string& head) {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind(head, 0) == 0) found.push_back(line);
        return found;
    }

    static int index_of(const std::vector<std::string>& lines, const std::string& head) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(head, 0) == 0) return static_cast<int>(i);
        return -1;
    }

    // The legal moves of the game position in UCI notation, every promotion
    // included (the generator is the one perft checks against published
    // counts).
    static std::vector<std::string> legal_moves() {
        using namespace korvane;
        list_every_root_move();
        std::vector<std::string> moves;
        for (int i = 0; i < korvane::search.ply[0].move_count && move_from[0][i] != LIST_END; ++i) {
            if (!korvane::search.move_is_legal(move_from[0][i], move_to[0][i])) continue;
            char text[UCI_MOVE_TEXT_SIZE];
            uci_move_text(move_from[0][i], move_to[0][i], text);
            moves.emplace_back(text);
        }
        return moves;
    }

    static bool is_legal(const std::string& move) {
        const std::vector<std::string> moves = legal_moves();
        return std::find(moves.begin(), moves.end(), move) != moves.end();
    }

    // The move of the one "bestmove" line, "" when there is not exactly one.
    static std::string best_move(const std::vector<std::string>& lines) {
        const std::vector<std::string> found = starting_with(lines, "bestmove ");
        return found.size() == 1 ? found[0].substr(9) : "";
    }
};
