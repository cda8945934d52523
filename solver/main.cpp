// marvelon: a helpmate solver for the console.
#include "input.h"
#include "menus.h"
#include "output.h"
#include "startup.h"

int main() {
    marvelon::output_to_stdout();
    marvelon::reset_solver_state();
    marvelon::main_menu();
    marvelon::press_return();
    return 0;
}
