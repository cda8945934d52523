// The solver's typed position: the reader on any text, then, for a position
// it accepts, the goal-directed bounds, the move generation and two plies of
// make and take back over every move.  Nothing may read or write outside the
// solver's tables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "goal.h"
#include "moves.h"
#include "output.h"
#include "position.h"
#include "startup.h"

using namespace marvelon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static char text[512];
    if (size < 1) return 0;
    const size_t length = size - 1 < sizeof text - 1 ? size - 1 : sizeof text - 1;
    std::memcpy(text, data + 1, length);
    text[length] = '\0';

    output_to(nowhere);
    reset_solver_state();
    // The first byte switches the knight to a nightrider.
    problem_state.knight_slide_flag = data[0] & 1 ? KNIGHT_RIDES : KNIGHT_LEAPS;
    if (read_position(problem_state, text) != PositionError::NONE) return 0;
    if (problem_state.plies[0].move_count > MAX_MOVES_IN_POSITION) std::abort();
    // The goal-directed bounds judge any position the reader accepts.
    for (int plies = 1; plies <= 6; ++plies) {
        problem_state.mating_side = plies % 2 != 0 ? problem_state.side_to_move : -problem_state.side_to_move;
        mating_picture_within_reach(problem_state, plies);
    }
    problem_state.target_depth = 0;
    PlyState& root = problem_state.plies[0];
    while (root.move_index < root.move_count) {
        if (!make_move(problem_state)) {
            PlyState& reply = problem_state.plies[problem_state.current_ply];
            while (reply.move_index < reply.move_count) {
                make_move(problem_state);
                take_back(problem_state);
            }
        }
        take_back(problem_state);
    }
    return 0;
}
