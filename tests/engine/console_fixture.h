// Fixture of the console tests: scripted keys go in through the input
// layer's feed, everything printed is captured, and move computations are
// replaced by a scripted one that plays the moves a test lists.
#pragma once

#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/io/input.h"
#include "engine/search/search.h"
#include "engine_fixture.h"

struct ScriptedMove {
    int from;
    int to;
    int value;  // root value, white's view
};

class ConsoleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        moves.clear();
        computations = 0;
        korvane::console_compute_move = scripted_computation;
    }
    void TearDown() override {
        korvane::input_feed_stop();
        korvane::reset_console_state();
        EngineTest::TearDown();
    }

    // Feeds `keys`, runs `action` and returns what it printed.
    template <typename Action>
    static std::string run(const char* keys, Action action) {
        korvane::input_feed(keys);
        korvane::output_capture_begin();
        action();
        return korvane::output_capture_end();
    }

    // The scripted move computation: the next listed move becomes the best
    // root move (the end marker when the list is used up), then the verdict
    // follows as it does after a real computation.
    static void scripted_computation() {
        ScriptedMove move{korvane::LIST_END, 0, 0};
        if (computations < moves.size()) move = moves[computations];
        ++computations;
        korvane::search.ply[0].best_from = static_cast<int8_t>(move.from);
        korvane::search.ply[0].best_to = static_cast<int8_t>(move.to);
        korvane::search.ply[0].value = move.value;
        korvane::verdict();
    }

    static inline std::vector<ScriptedMove> moves;
    static inline size_t computations = 0;
};
