// Common fixture of the engine's tests: every test starts from the tables of
// a freshly started program, whatever the test before it did.
#pragma once

#include <gtest/gtest.h>

#include "engine/board/board.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { korvane::reset_engine_state(); }
    void TearDown() override {
        if (korvane::output_capturing()) korvane::output_capture_end();
    }

    static void load(const char* position) {
        korvane::set_position_text(position);
        korvane::load_position();
    }
};
