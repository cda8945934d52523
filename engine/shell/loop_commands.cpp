// The command table of the loop: one row per command word, in the order the
// words are compared, with the small handlers they run.  The protocol texts
// the loop itself prints stand here.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/config/session.h"
#include "engine/console/console.h"
#include "engine/io/clock.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// Protocol texts.
constexpr const char* PROTOVER_MYNAME = "feature colors=0 myname=\"Korvane %s by Tolmerin\"\n";
constexpr const char* PROTOVER_FEATURES =
    "feature time=1 pause=0 name=1 reuse=0 draw=1 analyze=1 setboard=1\n"
    "feature sigint=0 sigterm=0 ics=1\n"
    "feature variants=\"normal,knightmate,fairy,shatranj,fischerandom,nocastle,wildcastle\"\n"
    "feature done=1\n";
constexpr const char* XBOARD_ANSWER = "feature done=0\n";
constexpr const char* NEW_GAME_SERVER_TEXT = "tellics say Thanks for playing me!\n";

// Self-play lengths of the e16, e2 and e60 commands.
constexpr int32_t SHORT_SELF_PLAY = 16, TINY_SELF_PLAY = 2, MEDIUM_SELF_PLAY = 60;

void flip_engine_side() { game.engine_side = static_cast<int8_t>(-game.engine_side); }

// The word of the line is served as another command from the next row on.
void serve_as(const char* word) { std::snprintf(position.position_text, POSITION_TEXT_SIZE, "%s", word); }

bool do_nothing() { return true; }

bool go_command() {
    session.play_mode = PLAY_NORMAL;
    return true;
}

bool exit_analysis() {
    session.analyze_mode = 0;
    return true;
}

bool new_game_in_analysis() {
    new_game();
    flip_engine_side();
    return true;
}

bool end_process() { std::exit(0); }

bool new_command() {
    session.play_mode = PLAY_NORMAL;
    protocol.position_refused = 0;
    search.search_depth_cap = 0;  // the protocol's `new` lifts the depth limit of `sd`
    select_variant();
    new_game();
    flip_engine_side();
    if (protocol.ics_mode) {
        out_line_start();
        out("%s", NEW_GAME_SERVER_TEXT);
    }
    return true;
}

bool setboard_command() {
    set_board_from_line();
    return true;
}

bool protover_command() {
    out_line_start();
    out(PROTOVER_MYNAME, ENGINE_VERSION);
    out("%s", PROTOVER_FEATURES);
    return true;
}

// ping N: the answer comes after everything sent before it has been served;
// the word then goes on down the table and ends as an unknown move.
bool ping_command() {
    std::sscanf(command_line, "%*s %d", &protocol.ping_number);
    out("\npong %d", protocol.ping_number);
    return true;
}

bool draw_command() { return answer_draw_offer() != 0; }

bool force_command() {
    session.play_mode = PLAY_FORCE;
    return true;
}

bool sd_row() { sd_command(command_line); return true; }
bool st_row() { st_command(command_line); return true; }
bool otim_row() { otim_command(command_line); return true; }
bool time_row() { time_command(command_line); return true; }
bool level_row() { level_command(command_line); return true; }

bool help_command() {
    main_menu();
    return true;
}

bool analyze_command() {
    start_analysis();
    return true;
}

bool post_command() {
    protocol.post_mode = 1;
    return true;
}

bool nopost_command() {
    protocol.post_mode = 0;
    return true;
}

// told <text>: the text (the line from its sixth character on, with the
// line's own end) is kibitzed to the server, and a draw claimed.
bool told_command() {
    out_line_start();
    if (std::strlen(command_line) >= 5)
        out("tellics kibitz %s\n\n", command_line + 5);
    else
        out("tellics kibitz \n");
    out("tellics draw\n");
    return true;
}

// "ics -" switches the server mode off; ics followed by a host switches it on.
bool ics_command() {
    protocol.ics_mode = std::strlen(command_line) >= 5 && command_line[4] == '-' ? 0 : 1;
    return true;
}

bool xboard_command() {
    out_line_start();
    out("%s", XBOARD_ANSWER);
    session.xboard_mode = 1;
    return true;
}

// Every word that comes this far is a move or one of the console's own
// commands: the time since the move began goes to the side that has just
// moved.
bool charge_opponent_time() {
    flip_engine_side();
    charge_time(game.engine_side);
    flip_engine_side();
    game.move_start = read_clock();
    return true;
}

bool alias_savegames() { serve_as("savegames"); return true; }
bool alias_everplay() { serve_as("everplay"); return true; }
bool alias_selfplay() { serve_as("selfplay"); return true; }

bool savegames_command() {
    open_game_record();
    return true;
}

bool info_command() {
    if (session.info_mode == 1) {
        session.info_mode = 0;
        out("\nInfo is now OFF");
    } else {
        session.info_mode = 1;
        out("\nInfo is now ON");
    }
    return true;
}

bool self_play_of(int32_t limit) {
    protocol.self_play_limit = limit;
    serve_as("everplay");
    return true;
}
bool e16_command() { return self_play_of(SHORT_SELF_PLAY); }
bool e2_command() { return self_play_of(TINY_SELF_PLAY); }
bool e60_command() { return self_play_of(MEDIUM_SELF_PLAY); }

bool selfplay_command() {
    session.play_mode = PLAY_SELF;
    session.info_mode = -1;
    protocol.self_play_moves = 0;
    return true;
}

bool everplay_command() {
    session.play_mode = PLAY_ENDLESS;
    protocol.white_score_total = 0;
    protocol.black_score_total = 0;
    close_gameinfo();
    session.info_mode = -1;
    protocol.self_play_moves = 0;
    return true;
}

}  // namespace

const CommandRow analysis_rows[] = {
    {"exit", exit_analysis, Flow::READ, false},
    {"new", new_game_in_analysis, Flow::TOP, false},
};
const int analysis_row_count = sizeof analysis_rows / sizeof analysis_rows[0];

const CommandRow command_rows[] = {
    {"go", go_command, Flow::THINK, false},
    {"exit", end_process, Flow::READ, true},
    {"quit", end_process, Flow::READ, true},
    {"new", new_command, Flow::TOP, true},
    {"setboard", setboard_command, Flow::TOP, false},
    {"protover", protover_command, Flow::READ, false},
    {"ping", ping_command, Flow::NEXT, false},
    {"draw", draw_command, Flow::READ, false},  // a declined offer goes on as next
    {"result", do_nothing, Flow::READ, false},  // the game goes on until new
    {"force", force_command, Flow::READ, false},
    {"white", do_nothing, Flow::READ, false},
    {"black", do_nothing, Flow::READ, false},
    {"sd", sd_row, Flow::READ, false},
    {"st", st_row, Flow::READ, false},
    {"otim", otim_row, Flow::READ, false},
    {"time", time_row, Flow::READ, false},
    {"level", level_row, Flow::READ, false},
    {"computer", do_nothing, Flow::READ, false},
    {"help", help_command, Flow::READ, false},
    {"hard", do_nothing, Flow::READ, false},  // pondering is never on
    {"easy", do_nothing, Flow::READ, false},
    {"analyze", analyze_command, Flow::TOP, false},
    {"post", post_command, Flow::READ, false},
    {"nopost", nopost_command, Flow::READ, false},
    {"told", told_command, Flow::NEXT, false},
    {"ics", ics_command, Flow::READ, false},
    {"rating", do_nothing, Flow::READ, false},
    {"?", do_nothing, Flow::READ, false},  // a search is never stopped on request
    {"xboard", xboard_command, Flow::READ, false},
    {nullptr, charge_opponent_time, Flow::NEXT, false},
    {"sg", alias_savegames, Flow::NEXT, false},
    {"savegames", savegames_command, Flow::TOP, false},
    {"info", info_command, Flow::TOP, false},
    {"e16", e16_command, Flow::NEXT, false},
    {"e2", e2_command, Flow::NEXT, false},
    {"e60", e60_command, Flow::NEXT, false},
    {"e", alias_everplay, Flow::NEXT, false},
    {"s", alias_selfplay, Flow::NEXT, false},
    {"selfplay", selfplay_command, Flow::THINK, false},
    {"everplay", everplay_command, Flow::THINK, false},
};
const int command_row_count = sizeof command_rows / sizeof command_rows[0];

}  // namespace korvane
