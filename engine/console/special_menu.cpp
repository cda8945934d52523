// Key '4' of the main menu: piece letters, two piece values, the fifty-move
// clock of the game position, the draw score and the move overhead kept for
// an interface's delay, with the statistics of the
// session and the machine speed measured at start.  'X' goes back; here '1'
// switches the letters and does not end the program.
#include <cctype>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

constexpr const char* ENGLISH_LETTERS = "P  NBRQK";
constexpr const char* DANISH_LETTERS = "B  SLTDK";  // Danish and German

void show_settings() {
    out("\n 1  Danish=German / English letters   ");
    out("%s", piece_letters);
    out("\n 4  Value of queen : %d", piece_value[QUEEN]);
    out("\n 5  Value of knight: %d", piece_value[KNIGHT]);
    out("\n 6  Moves without capture/pawnmove: %d", position.ply_state[0].fifty_move_clock);
    out("\n 7  Give draw a score of: %d", settings.draw_score);
    out("\n 8  Move overhead for an interface's clock (ms): %d", settings.move_overhead);
}

void show_statistics() {
    out("\n    total nodes in this session: %8.0f", search.total_node_count);
    out("\n    max seconds for a move in this session: %6.2f", search.longest_move_time / 100);
    out("\n    avg seconds for the %8.0f moves in this session: ", search.computed_moves);
    if (search.computed_moves == 0)
        out("0");
    else
        out("%4.2f", search.total_move_time / (search.computed_moves * 100));
    out("\n    max value reached for pawnstructure: %d ", pawn_term_maximum);
    out("\n    pawn limit exceeded %6.0f times", lazy_margin_raises);
    out(" out of %8.0f\n", pawn_term_calls);
}

void show_special_options() {
    show_settings();
    show_statistics();
    out("\n--------------------------------------");
    speed_report();
    out("\n--------------------------------------\n");
    out("\n X  Back to the main menu");
    out("\n\n? ");
}

void switch_piece_letters() {
    const char* letters = piece_letters[0] == 'B' ? ENGLISH_LETTERS : DANISH_LETTERS;
    std::memcpy(piece_letters, letters, sizeof piece_letters);
}

void set_queen_value() {
    out("queen value ? ");
    console_read_number(piece_value[QUEEN]);
}

void set_knight_value() {
    out("knight value ? ");
    console_read_number(piece_value[KNIGHT]);
}

void set_fifty_move_clock() {
    out("number of halfmoves ? ");
    console_read_byte(position.ply_state[0].fifty_move_clock);
}

void set_draw_score() {
    out("draw value ? ");
    console_read_number(settings.draw_score);
}

// The same range as the korvane.ini key: no negative delay, and ten seconds
// is more than any interface loses.
void set_move_overhead() {
    constexpr int32_t MOST = 10000;
    out("milliseconds ? ");
    int32_t value = settings.move_overhead;
    if (!console_read_number(value)) return;
    settings.move_overhead = value < 0 ? 0 : value > MOST ? MOST : value;
}

struct OptionKey {
    char key;
    void (*handler)();
};

constexpr OptionKey SPECIAL_OPTION_KEYS[] = {
    {'1', switch_piece_letters}, {'4', set_queen_value}, {'5', set_knight_value},
    {'6', set_fifty_move_clock}, {'7', set_draw_score}, {'8', set_move_overhead},
};

}  // namespace

void special_options_menu() {
    console_input_ended = 0;
    for (;;) {
        show_special_options();
        int key = console_read_key();
        if (key < 0 || console_input_ended) return;
        key = std::toupper(key);
        if (key == 'X') return;
        for (const OptionKey& entry : SPECIAL_OPTION_KEYS)
            if (entry.key == key) entry.handler();
        if (console_input_ended) return;
    }
}

}  // namespace korvane
