// Menus: the dialogue of marvelon. The main menu sets the problem conditions
// and starts the solve; the positions menu loads the built-in problems or a
// typed position; the special options menu switches the piece letters and
// the knight / nightrider.
#pragma once

namespace marvelon {

// Holds the position string read last (one console word) and the answers to
// the square questions.
constexpr int POSITION_BUFFER_SIZE = 256;
extern char position_buffer[POSITION_BUFFER_SIZE];

// The position marvelon starts with.
constexpr const char* START_POSITION = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w    ";

// A built-in problem: its key in the positions menu, the menu line, the
// position string (with the solution as a note) and the depth it is solved
// at (0: the depths are left alone).
struct BuiltInProblem {
    char key;
    const char* menu_line;
    const char* position;
    int depth;
};
constexpr int BUILT_IN_PROBLEM_COUNT = 8;
extern const BuiltInProblem built_in_problems[BUILT_IN_PROBLEM_COUNT];

// The built-in problem with the given key, nullptr if there is none.
const BuiltInProblem* find_built_in_problem(char key);

// Copies the problem into the position buffer, sets its depths and reads
// it (without showing the board).
void load_built_in_problem(const BuiltInProblem& problem);

// Runs the main menu until '!'.
void main_menu();

// Asks for a square; returns it, or NO_SQUARE for the answer "NO".
int ask_for_square();

// Reads the position buffer; when it holds no position says why and keeps
// the current position.
void read_position_buffer();

// Switches the knight / nightrider and regenerates the root moves.
void switch_knight_and_nightrider();

}  // namespace marvelon
