// korvane: a chess engine for xboard/WinBoard interfaces and the console.
#include "engine/shell/arguments.h"
#include "engine/shell/shell.h"

int main(int argc, char** argv) {
    int status = korvane::handle_arguments(argc, argv);
    if (status != korvane::START_ENGINE) return status;
    korvane::start_up();
    korvane::start_play();
    return korvane::shut_down();
}
