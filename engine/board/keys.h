// Position keys: two tables of random 32-bit words, one per square and piece
// kind, whose exclusive-or over the men on the board (with the side to move
// and the en-passant state) gives the two keys of a position.
#pragma once

#include <cstdint>

namespace korvane {

// Keys per square (0..98) x piece index (white code + 4, black code + 7).
// Entry 0 doubles as the side-to-move key, entry 1 as the en-passant key.
constexpr int KEY_TABLE_SIZE = 99 * 12;
extern uint32_t key_table_a[KEY_TABLE_SIZE];
extern uint32_t key_table_b[KEY_TABLE_SIZE];

// Piece index of a code in the key tables.  A code that is no piece rings the
// bell and uses code + 4 (kept in range).
int key_piece_index(int code);

// Fills both key tables from the random generator (start-up).
void fill_key_tables();

}  // namespace korvane
