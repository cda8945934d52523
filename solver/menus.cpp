/*
 * Drives the solver from the console: each key read changes global settings or problem_state, or
 * starts a search. main_menu prints the current settings, reads a key and hands it to
 * run_main_menu_key, while the two submenus loop on their own until X. Built-in and typed
 * positions take the same path: the string goes into position_buffer, and read_position_buffer
 * then parses it into problem_state. The questions write their answers straight into the settings,
 * so the next printing of the menu shows them.
 */
#include "menus.h"

#include <cctype>
#include <cstring>

#include "conditions.h"
#include "display.h"
#include "input.h"
#include "moves.h"
#include "output.h"
#include "position.h"
#include "search.h"
#include "terminal.h"

namespace marvelon {

// ask_for_square writes its answers here too, so a position string does not outlive the next
// square question. Fill the buffer and call read_position_buffer directly afterwards.
char position_buffer[POSITION_BUFFER_SIZE];

// The notes after the side letter are the solutions, for the user's eyes.
const BuiltInProblem built_in_problems[BUILT_IN_PROBLEM_COUNT] = {
    {'2', "\n 2  The startposition                                  ",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w e2-e4! ", 0},
    {'3', "\n 3  H#2 - 0-0 and 0-0-0. Solved in 167,41 sec.         ",
     "8/8/8/8/3b1Bp1/p4k2/r7/R2NK2R/b Kf3-g2! / Bd4xa1!", 4},
    {'4', "\n 4  H#2 - 2 solutions in 1,65 sec.                     ",
     "8/8/8/8/8/1B2KN1k/8/8/b Kh3-g2! / Kh3-g4!", 4},
    {'5', "\n 5  H#2 - Every move is a check; 2 sol: 190,06 sec.    ",
     "8/6N1/5K2/8/R1Nk4/6q1/B7/b7/b Qg3-d6+ / Qg3-f3+ ", 4},
    {'6', "\n 6  H#2 - 2 solutions. 12,41 sec.                      ",
     "8/2KBkprN/8/8/8/8/8/8/b Tg7-g8! / f7-f6!", 4},
    {'7', "\n 7  H#6 - set depth yourself and waite......; 3 sol.   ",
     "1n6/3r2p1/8/1b6/2k1q3/pp6/1pP4r/1Kn5/b 3 solutions", 0},
    {'8', "\n 8  H#3 - all kind of promotions; 2 solutions; 131,21s.",
     "7K/8/3P3k/7b/6p1/8/3p4/8/b d2-d1B! / d2-d1R!", 6},
    {'9', "\n 9  H#2 - Nightrider (not e5....) 1 solution; 76,38 sec",
     "8/2n3n1/4N3/4N3/4K3/8/4p3/4k3/b Nc7-f1!     ", 4},
};

namespace {

// Stored when no square is tracked. In moves.cpp follow_tracker takes one off an allowance for a
// move that does not start on the tracked square, and make_move refuses a line whose allowance
// falls below 0, so a tracker that is off needs a high figure. It equals the highest answer the
// prompt offers.
constexpr std::int8_t NO_TRACKER_ALLOWANCE = 99;

// ---- main menu display ----

void print_piece_or_any(int piece) {
    if (piece == ANY_PIECE)
        out("any piece");
    else
        out("%c", menu_letter(piece));
}

// 0 is a condition of its own, that the target square was empty; the absence of a condition is
// ANY_PIECE.
void print_captured_piece(int piece) {
    if (piece == 0)
        out("empty square");
    else
        print_piece_or_any(piece);
}

void print_square_condition() {
    if (condition_square == NO_SQUARE) {
        out("none");
        return;
    }
    print_square(condition_square);
    if (condition_content == 0) {
        out(" empty square");
        return;
    }
    // The sign carries the colour and the size the kind: -6 prints " black" and then the letter
    // for that code. 0 has already returned above.
    if (condition_content <= -2) out(" black");
    if (condition_content >= 2) out(" white");
    out(" %c", menu_letter(condition_content));
}

void print_tracker(int square, int allowance) {
    if (square == NO_SQUARE) {
        out("none");
        return;
    }
    print_square(square);
    out(" (%d other move", allowance);
    if (allowance != 1) out("s");
    out(")");
}

void print_main_menu() {
    out("\n\n\n\n\n                  M A R V E L O N  ver. 1.0 ZW\n\n");
    out("\n                                   by Tolmerin\n\n");
    out("\n 1  Solve helpmate                                     ");
    out("\n 2  Depth including mating move - ");
    out("from %d  to %d  (step %d)", first_depth, last_depth, depth_step);
    out("\n 3  Menu: positions");
    out("\n 4  Menu: special options");
    out("\n 5  Movemating piece: ");
    print_piece_or_any(movemating_piece);
    out("\n 6  Matecaptured piece: ");
    print_captured_piece(matecaptured_piece);
    out("\n 7  Square with a certain content: ");
    print_square_condition();
    out("\n 8  Mating side - many moves by piece on: ");
    print_tracker(mating_side_square, mating_side_allowance);
    out("\n 9  Mated side - many moves by piece on: ");
    print_tracker(mated_side_square, mated_side_allowance);
    out("\n !  Exit MARVELON\n\n");
    out("read the information in MARVELON.TXT -\n");
    out("2,3,4,5,6,7  is  P,N,B,R,Q,K etc.\n\n?");
}

// ---- main menu questions ----

void ask_for_depths() {
    out("\n first depth ? ");
    read_number(first_depth);
    out("\n last depth ? ");
    read_number(last_depth);
    const int span = last_depth - first_depth;
    // The step is asked for only when the span is even and at least 2, so that a step of 2 still
    // lands on the last depth: 2 to 6 gives 2, 4, 6. For 2 to 5 the question is skipped and
    // depth_step keeps its value.
    if (span > 1 && span % 2 == 0) {
        out("\n step 1 or 2 (1=change black-white mating) ? ");
        read_number(depth_step);
    }
}

void ask_for_square_condition() {
    const int square = ask_for_square();
    condition_square = square;
    // The old condition_content may stay, because the menu display and the test of the mating move
    // both look at the square first.
    if (square == NO_SQUARE) return;
    out("\n piece on a certain square - 0(empty) 2,3,4,5,6,7");
    out("\n use negative numbers for black pieces\n\n ?");
    read_number(condition_content);
}

// Both references are written on either path, so an allowance from an earlier square never stays
// behind with NO_SQUARE.
void ask_for_tracker(int& square, std::int8_t& allowance) {
    square = ask_for_square();
    if (square == NO_SQUARE) {
        allowance = NO_TRACKER_ALLOWANCE;
        return;
    }
    out("\n allowed number of moves by other pieces 0,1...99\n\n ?");
    read_number(allowance);
}

// ---- positions menu ----

void type_in_position() {
    out("\n Type in a position - be careful!!");
    out("\n  - any error may make the program crash");
    out("\n the startposition fx should be typed like this:");
    out("\n rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w\n?");
    read_word(position_buffer, POSITION_BUFFER_SIZE);
    read_char();
    read_position_buffer();
    // Runs after a refused string as well; the board shown is then the earlier position, which is
    // still in force.
    show_current_position();
}

void print_positions_menu() {
    out("\n\n");
    out("\n 1  Show current position                              ");
    // The lines come from the same table that find_built_in_problem searches, so a new entry
    // appears here and answers to its key without further code. BUILT_IN_PROBLEM_COUNT has to grow
    // with it.
    for (const BuiltInProblem& problem : built_in_problems) out("%s", problem.menu_line);
    out("\n A  Type in your own position                          ");
    out("\n X  Back to the main menu                              ");
    out("\n\n?");
}

void positions_menu() {
    for (;;) {
        print_positions_menu();
        const int key = read_menu_key();
        // X, 1 and A are tested before the table, so a built-in problem with one of these keys
        // could not be reached. An unknown key only prints the menu again.
        if (key == 'X') return;
        if (key == '1') {
            show_current_position();
        } else if (key == 'A') {
            type_in_position();
        } else if (const BuiltInProblem* problem = find_built_in_problem(static_cast<char>(key))) {
            load_built_in_problem(*problem);
            show_current_position();
        }
    }
}

// ---- special options menu ----

void special_options_menu() {
    for (;;) {
        out("\n 1  Danish/English                      ");
        out("%s", piece_letters);
        out("\n 2  Knight/Nightrider                   ");
        out(problem_state.knight_slide_flag == KNIGHT_RIDES ? "now: nightrider" : "now: knight");
        out("\n X  back to the main menu");
        out("\n\n?");
        const int key = read_menu_key();
        if (key == 'X') return;
        // The set in use is recognised by its first letter: B means the Danish letters, so the key
        // changes to the English ones, and otherwise back.
        if (key == '1') set_piece_letters(piece_letters[0] == 'B' ? ENGLISH_LETTERS : DANISH_LETTERS);
        if (key == '2') switch_knight_and_nightrider();
    }
}

// ---- speed test (hidden key Z) ----

// The messages are in Danish, in the console's code page 865
// (0x86 = å, 0x91 = æ, 0x9B = ø).
void speed_test() {
    // The literal is split after \x9B because a hex escape takes in all hex digits that follow,
    // and the b and e of "ber" would count as such.
    out("\nN\x86r du nu trykker RETURN l\x9B" "ber programmet   ");
    out("\nalle varianter i 3 ply igennem.             ");
    out("\nP\x86 Tolme' PC tager det 3,96 sec. svarende    ");
    out("\ntil 2425 nodes/sec. (i udgangsstillingen)   ");
    press_return();
    // The clock starts after the key press, so the user's waiting time is not measured. make_move
    // only ever increments moves_searched, hence the reset before the run.
    const long start = clock_hundredths();
    problem_state.moves_searched = 0;
    enumerate_lines(3);
    print_search_speed(problem_state.moves_searched, start, 0);
    out("\n max antal tr\x91k : %d ", problem_state.largest_move_count);
    press_return();
}

// T and Z work although print_main_menu does not list them. '!' never arrives here, since
// main_menu returns on it first, and other keys do nothing.
void run_main_menu_key(int key) {
    switch (key) {
        case '1': solve(); break;
        case '2': ask_for_depths(); break;
        case '3': positions_menu(); break;
        case '4': special_options_menu(); break;
        case '5':
            out("\n piece 2,3,4,5,6,7 or 10(any piece) ? ");
            read_number(movemating_piece);
            break;
        case '6':
            out("\n piece 0(empty square)  2,3,4,5,6,7 or 10(none) ? ");
            read_number(matecaptured_piece);
            break;
        case '7': ask_for_square_condition(); break;
        case '8': ask_for_tracker(mating_side_square, mating_side_allowance); break;
        case '9': ask_for_tracker(mated_side_square, mated_side_allowance); break;
        case 'T': mirror_conditions(); break;
        case 'Z': speed_test(); break;
        default: break;
    }
}

}  // namespace

const BuiltInProblem* find_built_in_problem(char key) {
    for (const BuiltInProblem& problem : built_in_problems)
        if (problem.key == key) return &problem;
    return nullptr;
}

void load_built_in_problem(const BuiltInProblem& problem) {
    std::strncpy(position_buffer, problem.position, POSITION_BUFFER_SIZE - 1);
    // strncpy writes no terminator when the source fills all 255 characters it may copy.
    position_buffer[POSITION_BUFFER_SIZE - 1] = '\0';
    // Depth counts the moves of both sides singly, so an H#2 has 4 and an H#3 has 6. Setting both
    // ends to the same value leaves a single depth to search.
    if (problem.depth != 0) {
        first_depth = static_cast<std::int8_t>(problem.depth);
        last_depth = static_cast<std::int8_t>(problem.depth);
    }
    read_position_buffer();
}

void read_position_buffer() {
    // Nothing is restored here after an error, so the promise "position unchanged" rests on
    // read_position leaving problem_state alone when it fails. There is no default case, which
    // lets a compiler warn when a new PositionError is not handled.
    switch (read_position(problem_state, position_buffer)) {
        case PositionError::NONE: return;
        case PositionError::UNKNOWN_CHARACTER:
            out("\n unknown character in the position - position unchanged\n");
            return;
        case PositionError::RANK_TOO_LONG:
            out("\n more than 8 squares in a rank - position unchanged\n");
            return;
        case PositionError::TOO_FEW_RANKS:
            out("\n fewer than 8 ranks - position unchanged\n");
            return;
        case PositionError::KINGS_MISSING:
            out("\n one white and one black king needed - position unchanged\n");
            return;
        case PositionError::SIDE_NOT_TO_MOVE_IN_CHECK:
            out("\n the side not to move is in check - position unchanged\n");
            return;
    }
}

int ask_for_square() {
    for (;;) {
        out("\n type in the square (a1,a2...h8). Use NO for none");
        out("\n\n?");
        read_word(position_buffer, POSITION_BUFFER_SIZE);
        if (std::strlen(position_buffer) > 2) {
            out_bell();
            out("\n 2 characters!\n");
            continue;
        }
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can give, hence the cast.
        const int file_letter = std::tolower(static_cast<unsigned char>(position_buffer[0]));
        const int rank_digit = position_buffer[1];
        // The first letter alone decides, so "n" is accepted like "NO".
        if (file_letter == 'n') return NO_SQUARE;
        // Gives the cell on the board of 10 cells a rank, where a1 is 21 and h8 is 98. For e4 the
        // sum is 101 + 520 - 54 = 567, and 567 % 256 = 55. Valid answers give sums from 533 to
        // 610, so the remainder always takes off exactly 512.
        if (file_letter >= 'a' && file_letter <= 'h' && rank_digit >= '1' && rank_digit <= '8')
            return (file_letter + 10 * rank_digit - 54) % 256;
        // Anything else would name a cell off the board.
        out_bell();
        out("\n a1...h8 or NO!\n");
    }
}

void switch_knight_and_nightrider() {
    // The move generator and the attack maps in moves.cpp read this flag afresh on each pass, so
    // it must not change while a search is running.
    int& flag = problem_state.knight_slide_flag;
    flag = flag == KNIGHT_RIDES ? KNIGHT_LEAPS : KNIGHT_RIDES;
    // Both sides' attacks change, so the map of the side not to move is
    // rebuilt too before the root moves are generated again.
    set_up_ply_zero(problem_state);
}

void main_menu() {
    for (;;) {
        // The generator only ever raises this maximum, so it is cleared before each key; the
        // figure speed_test prints then covers that run alone.
        problem_state.largest_move_count = 0;
        print_main_menu();
        const int key = read_menu_key();
        if (key == '!') return;
        run_main_menu_key(key);
    }
}

}  // namespace marvelon
