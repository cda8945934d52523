// The test-suite runner on any file: the file is read line by line as a
// suite, every position in it is loaded, searched one ply deep and judged
// against the solution written with it, and the run is summed up.  Nothing
// may read or write outside its tables.  The runner's questions are
// answered with a typed file name and noughts: every position, no pause, no
// trace file, no early exit, short output.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

using namespace korvane;

namespace {

const std::string& suite_file() {
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/korvane-suite-fuzz-" + std::to_string(getpid()) + ".epd";
    }();
    return path;
}

// The engine as start-up leaves it, with the transposition table reserved
// once for the whole run, and a search of one ply without a time level.
void start_engine() {
    static bool table_reserved = false;
    reset_engine_state();
    if (!table_reserved) table_reserved = reserve_hash_table();
    copy_configured_piece_values();
    double_king_value = 2 * piece_value[KING];
    reset_castling_rights();
    clear_level();
    settings.brute_force_depth = 1;
    search.selective_depth = 1;
    settings.check_search_depth = 0;
    settings.mate_search_depth = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(suite_file().c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    output_capture_begin();
    start_engine();
    const std::string answers = suite_file() + "\n0\n0\n0\n0\n0\n\n";
    input_feed(answers.c_str());
    run_suite();
    input_feed_stop();
    output_capture_end();
    return 0;
}
