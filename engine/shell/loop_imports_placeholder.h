// temporary: replaced when the real one lands.
// Names the command loop uses that other parts of the engine will provide:
// the move computation and make-only node entry, the loop flags the search
// reads, the protocol trace handle and the console menu.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

// Search (engine/search/search.h).
void compute_move();
int enter_node(int from, int to, int make_only);
void leave_node();
extern int32_t list_only;       // raised by refresh_root_moves: the computation prints nothing
extern int32_t time_out_flag;   // the last computation was cut short by the time-up rules

// Loop flags the search reads (engine/shell/shell.h).
extern int8_t info_mode;
extern int32_t in_command_loop;
extern int32_t list_refresh;
extern int32_t self_play_moves;
// Protocol trace gameinfo.trc (engine/shell/shell.h); nullptr when closed.
extern FILE* gameinfo_file;
void gameinfo_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Console (engine/console/console.h).
void main_menu();
extern int32_t screen_info;
extern int32_t screen_trace_depth;

}  // namespace korvane
