/*
 * Clears the shared globals first, then has the start position parsed from the text buffer into
 * the fresh state.
 */
#include "startup.h"

#include <cstring>

#include "conditions.h"
#include "display.h"
#include "menus.h"
#include "moves.h"
#include "position.h"
#include "search.h"

namespace marvelon {

void reset_solver_state() {
    problem_state = SearchState{};
    set_piece_letters(ENGLISH_LETTERS);
    set_start_conditions();
    solutions_found = 0;
    solutions_on_page = 0;
    search_options = SearchOptions{};
    waiting_hundredths = 0;
    std::strncpy(position_buffer, START_POSITION, POSITION_BUFFER_SIZE - 1);
    // strncpy adds no terminator when the text fills the limit.
    position_buffer[POSITION_BUFFER_SIZE - 1] = '\0';
    read_position_buffer();
}

}  // namespace marvelon
