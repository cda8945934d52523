#include "startup.h"

#include <cstring>

#include "conditions.h"
#include "display.h"
#include "menus.h"
#include "moves.h"
#include "position.h"
#include "pruning.h"
#include "search.h"

namespace marvelon {

void reset_solver_state() {
    std::memset(board, 0, sizeof board);
    std::memset(plies, 0, sizeof plies);
    white_attacks = 0;
    black_attacks = 0;
    white_pieces = 0;
    black_pieces = 0;
    std::memset(pieces_by_kind, 0, sizeof pieces_by_kind);
    side_to_move = WHITE;
    current_ply = 0;
    set_piece_letters(ENGLISH_LETTERS);
    set_start_conditions();
    knight_slide_flag = KNIGHT_LEAPS;
    target_depth = 0;
    mating_side = WHITE;
    play_rules = PlayRules{};
    search_reporting = SearchReporting{};
    moves_searched = 0;
    largest_move_count = 0;
    solutions_found = 0;
    solutions_on_page = 0;
    pruning_enabled = true;
    waiting_hundredths = 0;
    reset_no_solution_memory();
    std::strncpy(position_buffer, START_POSITION, POSITION_BUFFER_SIZE - 1);
    position_buffer[POSITION_BUFFER_SIZE - 1] = '\0';
    read_position_buffer();
}

}  // namespace marvelon
