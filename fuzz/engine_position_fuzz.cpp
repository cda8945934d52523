// The position loader followed by everything that works on what it built:
// move generation, make and unmake of every move, and the evaluation before
// and after each move, in every variant.
//
// Input: the first byte picks the variant (orthodox or one of the variant
// keys), the second the reply that is played to go one ply deeper, and the
// rest is the position string.  Nothing may read or write outside its
// tables, and every unmake must restore the board exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

using namespace korvane;

namespace {

int32_t* const VARIANT_FLAGS[] = {
    nullptr,
    &settings.variant_nightrider,      &settings.variant_knightmate,     &settings.variant_chancellor,
    &settings.variant_archbishop,      &settings.variant_knight_as_wazir, &settings.variant_knight_as_ferz,
    &settings.variant_knight_as_korvane, &settings.variant_knight_as_alfil, &settings.variant_extinct,
    &settings.variant_gridchess,       &settings.variant_rooksquare,     &settings.variant_shatranj,
    &settings.variant_fischerandom,    &settings.variant_nocastle,       &settings.variant_wildcastle,
};
constexpr int VARIANT_CHOICES = sizeof VARIANT_FLAGS / sizeof VARIANT_FLAGS[0];

void set_up_variant(int choice) {
    reset_engine_state();
    copy_configured_piece_values();
    double_king_value = 2 * piece_value[KING];
    if (VARIANT_FLAGS[choice] != nullptr) {
        *VARIANT_FLAGS[choice] = 1;
        select_variant();
    }
    reset_castling_rights();
}

void evaluate_if_legal() {
    build_node_maps();
    if (check.king_capture_flag) return;
    game.home_piece_count = count_home_pieces();
    search.node_count += 1;
    search.evaluate();
}

// Every move of the current ply is made and unmade, and the board must come
// back exactly.  The evaluation sees only what the search would let it see:
// a position whose side to move cannot take the enemy king (otherwise the
// move that led there was illegal, and the search leaves such a node at
// once), and no move is evaluated from a position that is itself illegal in
// that way.  Returns the number of moves listed, or 0 for such an illegal
// position, which the search never goes beyond.
int try_every_move() {
    int8_t cells[120];
    std::memcpy(cells, board, sizeof cells);
    scan_side_that_moved();
    check.king_capture_flag = 0;
    search.generate_list();
    const bool legal_here = check.king_capture_flag == 0;
    const int count = generated_count;
    if (count >= MOVE_ROW_ROOM) std::abort();
    for (int i = 0; i < count; ++i) {
        const int from = move_from[position.current_ply][i];
        const int to = move_to[position.current_ply][i];
        if (!is_board_square(from)) std::abort();
        search.play_move(from, to);
        if (legal_here) evaluate_if_legal();
        search.take_back_move(from, to);
        if (std::memcmp(cells, board, sizeof cells) != 0) std::abort();
    }
    return legal_here ? count : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static char text[POSITION_TEXT_SIZE];
    const size_t length = size - 2 < sizeof text - 1 ? size - 2 : sizeof text - 1;
    std::memcpy(text, data + 2, length);
    text[length] = '\0';

    output_capture_begin();
    set_up_variant(data[0] % VARIANT_CHOICES);
    set_position_text(text);
    load_position();
    evaluate_if_legal();
    const int count = try_every_move();
    // One ply deeper along the chosen move, where the position differs from
    // anything the loader built directly.
    if (count > 0) {
        const int pick = data[1] % count;
        search.play_move(move_from[position.current_ply][pick], move_to[position.current_ply][pick]);
        try_every_move();
    }
    output_capture_end();
    return 0;
}
