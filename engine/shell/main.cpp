// korvane: a chess engine for xboard/WinBoard interfaces and the console.
#include "engine/shell/shell.h"

int main() {
    korvane::start_up();
    korvane::start_play();
    return korvane::shut_down();
}
