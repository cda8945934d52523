// The main menu: every search, evaluation and time setting on one screen,
// each line with the key that changes it.  `help` in the command loop opens
// it and '!' goes back; the settings changed here are the process-wide ones
// the configuration file sets, and they stay changed.
#include <cctype>
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/output.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/time/levels.h"
#include "engine/time/time_text.h"

namespace korvane {

namespace {

// What a key's handler leaves the menu to do next.
enum class MenuStep { SHOW_AGAIN, LEAVE };

// None of the five level values is set, so search depth alone limits a move. The Fischer increment
// and moves_in_ms are not consulted: each means something only beside its partner, so a leftover
// increment of 2000 with fischer_base_ms at 0 still counts as fixed depth.
bool level_is_fixed_depth() {
    return levels.move_time_ms == 0 && levels.game_in_ms == 0 && search.mate_in_moves == 0 &&
           levels.moves_in_moves == 0 && levels.fischer_base_ms == 0;
}

// The tests are independent, not an else chain, so two levels set at once would both be printed.
void show_level_line() {
    char time[TIME_TEXT_SIZE], increment[TIME_TEXT_SIZE];
    out("\n 0  Level: ");
    if (levels.move_time_ms > 0) {
        seconds_text(levels.move_time_ms, time);
        out(" %s seconds pr. move", time);
    }
    if (levels.game_in_ms > 0) {
        minutes_text(levels.game_in_ms, time);
        out(" Game in %s minutes", time);
    }
    if (levels.fischer_base_ms > 0) {
        minutes_text(levels.fischer_base_ms, time);
        // The increment needs its own buffer because both texts go into the same out call; writing
        // it into time would overwrite the minutes.
        seconds_text(levels.fischer_increment_ms, increment);
        out(" Game in %s minutes plus %s seconds pr. move", time, increment);
    }
    if (levels.moves_in_moves > 0) {
        minutes_text(levels.moves_in_ms, time);
        out(" %d moves in %s minutes", levels.moves_in_moves, time);
    }
    if (search.mate_in_moves > 0) out(" Mate in %d moves", search.mate_in_moves);
    // The three depths are printed only when no time or mate level is in force.
    if (!level_is_fixed_depth()) return;
    out("fixed depth - see next line");
    out("\n 1  (x,x,x) Brute-force depth: %d", settings.brute_force_depth);
    out("  selektive depth: %d", search.selective_depth);
    out("  check-search depth : %d", settings.check_search_depth);
}

void show_fixed_lines() {
    out("\n 1  Quit");
    out("\n 2  Compute a single move in the current testposition");
    out("\n 3  Menu: positions");
    out("\n 4  Menu: Special options");
    out("\n 5  Chesspositions in files");
}

// Each line prints its values in the order in which its key's handler asks for them; keep the two
// in step when adding a setting.
void show_search_lines() {
    out("\n 6");
    out("  selektiv search dynamic limit: %d", settings.selektiv_search_dynamic);
    out("   initiativ change : %d", settings.selektiv_search_initiative);
    out("\n 7  Iterativ search : %d", settings.iterativ_search);
    out("   simple-kill : %d", settings.simple_killers);
    out("   always-cutoff it. 2: %d", settings.always_cut_search);
    out("\n A  Trace: %d", screen_trace_depth);
    out("          screen-info: %d", screen_info);
    out("  full evaluation: %d", settings.full_evaluation);
}

void show_evaluation_lines() {
    out("\n C  Weights - mobility : %d", settings.mobility_weight);
    out("     centre : %d", settings.centre_weight);
    out("   opening-tips : %d", settings.open_weight);
    out("  king safety : %d", settings.king_safety_weight);
    // Key 'D' asks for these three, but 'S' also changes the first, 'R' the last, and 'T' sets
    // both to 0.
    out("\n D  matesearch : %d  hash : %d  random : %d", settings.mate_search_depth, settings.use_hashtables,
        settings.open_random_moves_weight);
    out("\n E  Bishop pair......: %d", settings.bishop_pair);
    out("    exchange factor... : %d", settings.exchange_factor);
    out("\n J  Magic number.....: %d", settings.magic_number);
    out("    weight pawnstruct. : %d", settings.pawn_structure_weight);
    out("    quiet-pos sel.depth: %d", search.quiet_depth);
    // Shown for information: the handler of 'J' asks for the other three values of this entry, not
    // for this one.
    out("  experiment-quit: %d", settings.quiet_experiment);
    out("\n K  on/off(=0)  King centre: %d", settings.king_in_centre);
    out("    King corner: %d", settings.king_in_corner);
    out("    P near K: %d", settings.pieces_near_enemy_king);
    out("    Rook: %d", settings.rooks_placement);
}

void show_main_menu() {
    out("\n");
    show_level_line();
    show_fixed_lines();
    show_search_lines();
    show_evaluation_lines();
    out("\n\n? ");
}

// Asks one setting: the question, then the number.
void ask(const char* question, int32_t& setting) {
    // The question is passed as an argument, not as the format, so a percent sign in it would be
    // printed as it stands.
    out("%s", question);
    // The reference is the live setting itself, so a number read here is in force at once, with no
    // separate step to apply it.
    console_read_number(setting);
}

// std::exit does not come back, so no MenuStep is needed. It flushes and closes open stdio files,
// but locals of the calling functions are not destroyed.
MenuStep quit_program() { std::exit(0); }

// Key '2': the position of the last load is set up again (unless magic
// number 5 keeps the board as it stands) and one move is computed; the
// end-of-move report and the verdict follow.
MenuStep compute_single_move() {
    if (!experiment(Experiment::KEEP_BOARD)) {
        // load_position takes no argument, so the text has to be set first.
        set_position_text(position.last_position_text);
        load_position();
    }
    // Entries from an earlier computation, perhaps made under other settings, must not influence
    // this one. The table is cleared even when the board is kept.
    clear_hash_table();
    console_compute_move();
    return MenuStep::SHOW_AGAIN;
}

// If the input ends inside a submenu, console_input_ended is still set on return here; main_menu
// tests it after the handler, so SHOW_AGAIN does not keep the menu alive.
MenuStep open_level_menu() { level_menu(); return MenuStep::SHOW_AGAIN; }
MenuStep open_positions_menu() { positions_menu(); return MenuStep::SHOW_AGAIN; }
MenuStep open_special_options() { special_options_menu(); return MenuStep::SHOW_AGAIN; }
// A suite run changes the screen trace, the screen info and the random-move weight, and puts them
// back before it returns, even when no file could be opened.
MenuStep open_suite_runner() { run_suite(); return MenuStep::SHOW_AGAIN; }

MenuStep set_selective_limits() {
    ask("selektiv search DYNAMIC limit (100=no)\n? ", settings.selektiv_search_dynamic);
    ask("initiative change side in selektiv search (1=yes)\n? ", settings.selektiv_search_initiative);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_iteration_switches() {
    ask("iterative search (1=yes)\n? ", settings.iterativ_search);
    ask("simple killers (0=no, 1,2(mate) (3='advanced'...) )\n? ", settings.simple_killers);
    ask("always cut off (0=no,1=yes,2=auto)\n? ", settings.always_cut_search);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_trace_and_info() {
    out("Trace depth 0-99\n");
    ask("   (-30000 = print line every 30000 nodes)\n\n? ", screen_trace_depth);
    ask("information on screen (1=yes)\n? ", screen_info);
    ask("full evaluation (1=yes, 0=no=only materiel)\n? ", settings.full_evaluation);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_weights() {
    // One heading serves all four questions. On this scale 12 stands for one and a half times the
    // normal weight.
    out("weights (8=normal, 16=double, 4=half etc.)\n");
    ask("mobility\n? ", settings.mobility_weight);
    ask("centre\n? ", settings.centre_weight);
    ask("opening-tips\n? ", settings.open_weight);
    ask("king safety\n? ", settings.king_safety_weight);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_search_switches() {
    ask("mate search size at iteration 4 (0=none)\n? ", settings.mate_search_depth);
    ask("use hashtables (0=no, 1=prevalue, 77=full)\n? ", settings.use_hashtables);
    ask("weight random opening moves\n? ", settings.open_random_moves_weight);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_bishop_and_exchange() {
    ask("bishoppair weight\n? ", settings.bishop_pair);
    ask("exchange factor (0=off)\n? ", settings.exchange_factor);
    return MenuStep::SHOW_AGAIN;
}

MenuStep set_experiments() {
    out("( 3 iteration 1: no cut-off; try all moves)\n");
    out("( 4 don't try to save time on pawn-evaluation)\n");
    out("( 5 no extra make-array-ply-zero in 2) compute a move)\n");
    out("( 6 no change side by non-quiet positions)\n");
    out("(13 don't display ++-+-+...... line)\n");
    // The list above serves as the question, so the number is read without ask. There is one field
    // for it: entering 4 after 5 replaces the 5, and key '2' sets the position up again.
    console_read_number(settings.magic_number);
    ask("\n\n weight pawn structure\n\n? ", settings.pawn_structure_weight);
    ask("\n\n check quiet pos. depth in sel. search(0=never)\n\n? ", search.quiet_depth);
    return MenuStep::SHOW_AGAIN;
}

// 'R' and 'S' switch a setting between off and its usual strength.
MenuStep toggle_random_moves() {
    // The earlier weight is not remembered: 3 becomes 0, and the next press gives 8, the normal
    // weight in the scale of key 'C'.
    settings.open_random_moves_weight = settings.open_random_moves_weight == 0 ? 8 : 0;
    return MenuStep::SHOW_AGAIN;
}

MenuStep toggle_mate_search() {
    // Works like 'R' but with 10 as the usual value, so a depth of 6 typed in under 'D' comes back
    // as 10 after two presses.
    settings.mate_search_depth = settings.mate_search_depth == 0 ? 10 : 0;
    return MenuStep::SHOW_AGAIN;
}

// 'T': shallow settings for a quick look; the level itself stays.
MenuStep quick_test_settings() {
    // 100 is the value that the question of key '6' calls "no". None of the values overwritten
    // here is saved, so a second press of 'T' does not bring them back.
    settings.selektiv_search_dynamic = 100;
    settings.brute_force_depth = 2;
    search.selective_depth = 2;
    settings.check_search_depth = 2;
    settings.mate_search_depth = 0;
    settings.open_random_moves_weight = 0;
    search.time_budget = 0;
    return MenuStep::SHOW_AGAIN;
}

// Shared by 'Y' and 'Z'. The closing message waits for a key, so the board can be read before the
// menu is printed again.
void load_and_show(const char* position) {
    set_position_text(position);
    load_position();
    print_board();
    position_loaded_message();
}

// 'Y' and 'Z': two rook endings, the king and rook against the bare king.
MenuStep load_rook_ending_y() {
    // The first row is rank 8: Black's king on b8, White's rook on d7 and king on e6, White to
    // move. No solution move follows.
    load_and_show("1k6/3R4/4K3/8/8/8/8/8 w ");
    return MenuStep::SHOW_AGAIN;
}

MenuStep load_rook_ending_z() {
    // Black's king on c6 attacks the rook on d5, which White's king on e4 protects; White is to
    // move.
    load_and_show("8/8/2k5/3R4/4K3/8/8/8 w ");
    return MenuStep::SHOW_AGAIN;
}

// The one handler that returns LEAVE.
MenuStep leave_menu() { return MenuStep::LEAVE; }

struct MenuKey {
    // Letters must be entered in upper case, because main_menu converts the typed key before the
    // lookup.
    char key;
    MenuStep (*handler)();
};

// The keys of the main menu; any other key (K among them: its line only
// shows values) shows the menu again.
constexpr MenuKey MAIN_MENU_KEYS[] = {
    {'0', open_level_menu},        {'1', quit_program},         {'2', compute_single_move},
    {'3', open_positions_menu},    {'4', open_special_options}, {'5', open_suite_runner},
    {'6', set_selective_limits},   {'7', set_iteration_switches}, {'A', set_trace_and_info},
    {'C', set_weights},            {'D', set_search_switches},  {'E', set_bishop_and_exchange},
    {'J', set_experiments},        {'R', toggle_random_moves},  {'S', toggle_mate_search},
    {'T', quick_test_settings},    {'Y', load_rook_ending_y},   {'Z', load_rook_ending_z},
    {'!', leave_menu},
};

MenuStep act_on_key(int key) {
    // The first match wins, so a second entry with the same key would never be reached.
    for (const MenuKey& entry : MAIN_MENU_KEYS)
        if (entry.key == key) return entry.handler();
    return MenuStep::SHOW_AGAIN;
}

}  // namespace

// Outside the unnamed namespace because the positions menu calls it as well.
void position_loaded_message() {
    out("\nposition loaded.\n");
    out("to analyze this position now,\n");
    out("go back to main menu and select (2)\n");
    press_any_key();
}

void main_menu() {
    // Clears a mark left from earlier reading, which would otherwise close the menu after its
    // first key.
    console_input_ended = 0;
    // Both values go back to 1 each time the menu is opened, so what key 'A' sets for trace and
    // screen info lasts until the next opening; the other settings are left alone.
    screen_info = 1;
    screen_trace_depth = 1;
    for (;;) {
        show_main_menu();
        int key = console_read_key();
        // At the end of input the menu goes back to the loop, which then
        // ends the program in its orderly way.
        if (key < 0 || console_input_ended) return;
        // Negative keys have been sorted out above, which matters because std::toupper is defined
        // only for EOF and unsigned char values.
        if (act_on_key(std::toupper(key)) == MenuStep::LEAVE) return;
        // A handler's own questions can reach the end of the input; without this second test the
        // menu would be printed once more.
        if (console_input_ended) return;
    }
}

}  // namespace korvane
