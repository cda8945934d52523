// Fixture of the command-loop tests: the engine set up as start-up leaves it
// (first game of the configured variant), its record files in a scratch
// folder, input fed from a text and output captured.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/board/board.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/pieces.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"
#include "engine_fixture.h"

class LoopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("korvane-loop-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        korvane::set_record_folder(folder.c_str());
    }
    void TearDown() override {
        korvane::input_feed_stop();
        korvane::close_game_record();
        korvane::close_gameinfo();
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // What start-up does before the loop: the record opened, the configured
    // variant and the first game set up.  Returns what that printed.
    std::string start_game() {
        korvane::output_capture_begin();
        korvane::orthodox_setup();
        korvane::open_game_record();
        korvane::select_variant();
        korvane::new_game();
        korvane::take_configured_piece_values();
        return korvane::output_capture_end();
    }

    // Runs the loop on `input` until the input ends; returns what it printed.
    // The loop is entered as after a load: the side to move is the engine's
    // until the entry hands it to the opponent.
    std::string run_loop(const std::string& input) {
        korvane::game.engine_side = korvane::position.side_to_move;
        korvane::input_feed_bytes(input.data(), static_cast<int>(input.size()));
        korvane::output_capture_begin();
        korvane::command_loop();
        korvane::input_feed_stop();
        return korvane::output_capture_end();
    }

    // Start-up, the loop on `input`, and the record files closed as at
    // shutdown.
    std::string play(const std::string& input) {
        start_game();
        std::string output = run_loop(input);
        korvane::close_gameinfo();
        return output;
    }

    std::string read_file(const char* name) const {
        std::ifstream file(folder / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static int count_of(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::filesystem::path folder;
};
