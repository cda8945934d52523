// The solver's whole dialogue fed with any keys: the main menu, its
// prompts for depths, pieces and squares, the positions menu with its
// typed-in position, and the special options.  Nothing may read or write
// outside the solver's tables.
//
// Two things of the real program do not suit a fuzzer, and the link of this
// target takes them over (fuzz/CMakeLists.txt, --wrap):
//   - at the end of its input the program ends the process with _Exit(0);
//     here that returns to the fuzzer instead (a longjmp out of the menus,
//     which hold nothing that needs unwinding);
//   - a solve or the speed test may search for hours; here a solve runs only
//     up to depth 3 and the speed test one ply, which keeps every reader and
//     report in play.
// The longjmp cannot stop threads, so the solves here run on one thread: a
// page break at the end of the input would otherwise leave the search's
// threads walking a queue that is gone.  (Anything else that ends the
// process through _Exit, the fuzzer's own crash exits among them, goes on
// to the real one.)
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "conditions.h"
#include "input.h"
#include "menus.h"
#include "output.h"
#include "search.h"
#include "startup.h"

using namespace marvelon;

namespace {

constexpr int DEEPEST_SOLVE = 3;
constexpr size_t INPUT_LIMIT = 4096;

std::jmp_buf end_of_input;
bool in_dialogue = false;

}  // namespace

extern "C" {

[[noreturn]] void __real__Exit(int status);
void __real__ZN8marvelon5solveEv();
void __real__ZN8marvelon15enumerate_linesEi(int depth);

[[noreturn]] void __wrap__Exit(int status) {
    if (in_dialogue) std::longjmp(end_of_input, 1);
    __real__Exit(status);
}

void __wrap__ZN8marvelon5solveEv() {
    if (last_depth > DEEPEST_SOLVE && first_depth >= 1 && first_depth <= last_depth) return;
    __real__ZN8marvelon5solveEv();
}

void __wrap__ZN8marvelon15enumerate_linesEi(int depth) { __real__ZN8marvelon15enumerate_linesEi(depth > 1 ? 1 : depth); }

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static char text[INPUT_LIMIT + 1];
    const size_t length = size < INPUT_LIMIT ? size : INPUT_LIMIT;
    std::memcpy(text, data, length);
    text[length] = '\0';

    output_to(nowhere);
    reset_solver_state();
    search_options.threads = 1;
    input_from_text(text);
    in_dialogue = true;
    if (setjmp(end_of_input) == 0) {
        main_menu();
        press_return();
    }
    in_dialogue = false;
    input_from_stdin();
    return 0;
}

}  // extern "C"
