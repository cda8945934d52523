// marvelon: a helpmate solver for the console.
#include "arguments.h"
#include "input.h"
#include "menus.h"
#include "output.h"
#include "startup.h"

int main(int argc, char** argv) {
    marvelon::output_to_stdout();
    marvelon::reset_solver_state();
    const int status = marvelon::handle_arguments(argc, argv);
    // Any status but RUN_DIALOGUE becomes the process's exit status, and the menu is skipped.
    if (status != marvelon::RUN_DIALOGUE) return status;
    marvelon::main_menu();
    // If input ends here, next_byte_or_end exits with status 0 itself.
    marvelon::press_return();
    return 0;
}
