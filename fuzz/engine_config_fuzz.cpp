// The configuration-file reader on any file content, followed by what
// start-up does with the settings: the piece values copied, the chosen
// variant set up, its start position loaded and evaluated with the weights
// read.  Nothing may read or write outside its buffers, and no setting may
// carry the arithmetic of the evaluation beyond 32 bits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

using namespace korvane;

namespace {

// The reader takes a file name, so each input is written to a file of this
// process (in memory where the system offers it).
const std::string& input_file() {
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/korvane-config-fuzz-" + std::to_string(getpid()) + ".ini";
    }();
    return path;
}

const char* start_of_variant() {
    if (settings.variant_shatranj) return SHATRANJ_START;
    if (settings.variant_knightmate) return KNIGHTMATE_START;
    if (settings.variant_nightrider) return NIGHTRIDER_START;
    return ORTHODOX_START;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(input_file().c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    reset_engine_state();
    output_capture_begin();
    read_configuration(input_file().c_str());
    orthodox_setup();
    copy_configured_piece_values();
    select_variant();
    double_king_value = 2 * piece_value[KING];
    reset_castling_rights();
    set_position_text(start_of_variant());
    load_position();
    build_node_maps();
    game.home_piece_count = count_home_pieces();
    search.node_count += 1;
    search.evaluate();
    output_capture_end();
    return 0;
}
