// The command loop: entry, the read-serve-think cycle and the table walk.
#include "engine/shell/loop.h"

#include <cstdio>
#include <cstring>

#include "engine/board/board.h"
#include "engine/config/session.h"
#include "engine/console/console.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/search/diagnostics.h"
#include "engine/shell/shell.h"
#include "engine/shell/uci.h"
#include "engine/time/levels.h"

namespace korvane {

char command_line[LINE_LIMIT];

namespace {

// Every home piece of Black's back rank in place: a game can start here.
constexpr int32_t FULL_HOME_COUNT = 8;

void enter_loop() {
    protocol.saved_screen_info = screen_info;
    screen_info = 0;
    screen_trace_depth = 0;
    protocol.in_command_loop = 1;
    session.analyze_mode = 0;
    open_gameinfo();
    session.play_mode = PLAY_NORMAL;
    if (count_home_pieces() < FULL_HOME_COUNT) new_game();
    game.engine_side = static_cast<int8_t>(-game.engine_side);
    protocol.self_play_moves = 0;
}

// The first word of the line (up to the first white space) into
// position_text.
void take_first_word() {
    size_t length = std::strcspn(command_line, " \t\r\n");
    std::memcpy(position.position_text, command_line, length);
    position.position_text[length] = '\0';
}

// Walks `count` rows for the word in position_text.  Returns NEXT when no
// row settled the flow.
Flow walk_rows(const CommandRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        const CommandRow& row = rows[i];
        if (session.analyze_mode && row.skipped_in_analysis) continue;
        if (row.word != nullptr && std::strcmp(row.word, position.position_text) != 0) continue;
        if (!row.action()) continue;
        if (row.then != Flow::NEXT) return row.then;
    }
    return Flow::NEXT;
}

}  // namespace

Flow serve_line() {
    take_first_word();
    if (session.analyze_mode) {
        Flow flow = walk_rows(analysis_rows, analysis_row_count);
        if (flow != Flow::NEXT) return flow;
    }
    Flow flow = walk_rows(command_rows, command_row_count);
    if (flow != Flow::NEXT) return flow;
    return enter_opponent_move();
}

void command_loop() {
    enter_loop();
    Flow flow = Flow::TOP;
    bool first_command = true;
    for (;;) {
        if (flow == Flow::TOP) flow = top_of_loop();
        if (flow == Flow::THINK) flow = think();
        if (flow != Flow::READ) continue;
        if (!read_line(command_line, LINE_LIMIT)) return;
        if (command_line[0] == '\0') continue;  // an empty line: read on, no prompt
        // An interface that opens with `uci` is served in UCI to the end.
        if (first_command && is_uci_request(command_line)) {
            uci_session();
            return;
        }
        first_command = false;
        flow = serve_line();
    }
}

}  // namespace korvane
