// The key tables and the piece index of a man in them.
#include "engine/board/keys.h"

#include "engine/board/random.h"
#include "engine/io/output.h"

namespace korvane {

uint32_t key_table_a[KEY_TABLE_SIZE];
uint32_t key_table_b[KEY_TABLE_SIZE];

int key_piece_index(int code) {
    if (code >= 2 && code <= 7) return code + 4;
    if (code <= -2 && code >= -7) return code + 7;
    out_bell();
    // Keep the index inside the row of its square whatever the cell held.
    int index = code + 4;
    return index < 0 ? 0 : (index > 11 ? 11 : index);
}

void fill_key_tables() {
    for (int k = 0; k < KEY_TABLE_SIZE; ++k) {
        uint32_t r1 = static_cast<uint32_t>(next_random());
        uint32_t r2 = static_cast<uint32_t>(next_random());
        uint32_t r3 = static_cast<uint32_t>(next_random());
        uint32_t r4 = static_cast<uint32_t>(next_random());
        key_table_a[k] = r1 + r2;
        key_table_b[k] = r3 + r4;
    }
}

}  // namespace korvane
