// Resignation and draw offers, from the engine's own view of the last search
// value (positive = good for the engine).
#include "engine/shell/resign.h"

#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"

namespace korvane {

int32_t resign_count = 0;

namespace {

constexpr int32_t RESIGN_VALUE = -1100;
constexpr int RESIGN_AFTER = 3;

int32_t engine_value() { return game.engine_side == BLACK ? -search.ply[0].value : search.ply[0].value; }

bool draw_offer_move() {
    const int h = game.halfmoves_played;
    return h > 340 || (h >= 200 && h <= 320 && h % 20 == 0);
}

}  // namespace

int consider_resigning() {
    if (variant_selected != 0 || settings.resign_in_lost_position == 0) return 0;
    const int32_t m = engine_value();
    if (draw_offer_move() && m <= 0) {
        out_line_start();
        out("offer draw\n");
    }
    if (m > RESIGN_VALUE) {
        resign_count = 0;
        return 0;
    }
    if (resign_count > 1) {
        out_line_start();
        out("Korvane thinking about resigning\n");
    }
    if (++resign_count >= RESIGN_AFTER) {
        out_line_start();
        out("Korvane resigns\n");
        out("computer resigns\n");
        // Interfaces that do not read the texts above end the game on the
        // protocol's own command.
        if (session.xboard_mode) out("resign\n");
        return 1;
    }
    return 0;
}

}  // namespace korvane
