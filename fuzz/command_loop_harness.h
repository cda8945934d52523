// The command loop run by a fuzz target on any input: the harness the loop
// and the UCI targets share.
//
// Four things of the real program do not suit a fuzzer, and the link of
// each target that includes this harness takes them over
// (fuzz/CMakeLists.txt, --wrap):
//   - `exit`, `quit` and the menus' quit key end the process with exit(0);
//     here that returns to the fuzzer (a longjmp out of the loop, which sits
//     between moves then and holds nothing that needs unwinding);
//   - a move computation may think for seconds or, in analysis, without
//     end; here every computation searches one ply with no time level;
//   - endless self-play never ends by design; here an input's move
//     computations are counted and the input ends after a few dozen;
//   - every new game would time 112,000 position loads to measure the
//     machine; here the speed factor is simply set.
#pragma once

#include <unistd.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board/board.h"
#include "engine/board/consistency.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"

using namespace korvane;

namespace loop_harness {

constexpr size_t INPUT_LIMIT = 4096;
constexpr int COMPUTATIONS_PER_INPUT = 40;
constexpr int32_t SPEED_FACTOR = 500;

std::jmp_buf leave_loop;
bool in_loop = false;
int computations = 0;

// Record files go to a scratch folder of this process.
const std::string& record_folder() {
    static const std::string path = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string folder = std::string(base) + "/korvane-loop-fuzz-" + std::to_string(getpid());
        std::string command = "mkdir -p '" + folder + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return folder;
    }();
    return path;
}

// What start-up does before the loop, quietly.
void start_engine() {
    static bool table_reserved = false;
    reset_engine_state();
    if (!table_reserved) table_reserved = reserve_hash_table();
    set_record_folder(record_folder().c_str());
    orthodox_setup();
    open_game_record();
    select_variant();
    new_game();
    take_configured_piece_values();
}

}  // namespace loop_harness

using namespace loop_harness;

extern "C" {

[[noreturn]] void __real_exit(int status);
void __real__ZN7korvane12compute_moveEv();
void __real__ZN7korvane14prepare_budgetEv();

void __wrap__ZN7korvane18machine_speed_testEv() { speed_factor = SPEED_FACTOR; }

[[noreturn]] void __wrap_exit(int status) {
    if (in_loop) std::longjmp(leave_loop, 1);
    __real_exit(status);
}

void __wrap__ZN7korvane12compute_moveEv() {
    if (in_loop && ++computations > COMPUTATIONS_PER_INPUT) std::longjmp(leave_loop, 1);
    __real__ZN7korvane12compute_moveEv();
}

// The level of the input is replaced by a one-ply search.
void __wrap__ZN7korvane14prepare_budgetEv() {
    __real__ZN7korvane14prepare_budgetEv();
    clear_level();
    settings.brute_force_depth = 1;
    search.selective_depth = 1;
    settings.check_search_depth = 0;
    settings.mate_search_depth = 0;
}

}  // extern "C"

// Start-up, then the loop on `prefix` and the input; afterwards the game
// position must be whole.
inline int run_command_loop(const char* prefix, const uint8_t* data, size_t size) {
    const size_t length = size < INPUT_LIMIT ? size : INPUT_LIMIT;
    output_capture_begin();
    start_engine();
    std::string input = prefix;
    input.append(reinterpret_cast<const char*>(data), length);
    input_feed_bytes(input.data(), static_cast<int>(input.size()));
    game.engine_side = position.side_to_move;
    computations = 0;
    in_loop = true;
    if (setjmp(leave_loop) == 0) command_loop();
    in_loop = false;
    input_feed_stop();
    close_gameinfo();
    close_game_record();
    output_capture_end();
    if (position_inconsistency(0, position.side_to_move) != nullptr) std::abort();
    return 0;
}
