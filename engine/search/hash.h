// Transposition table: the key tables that make the position keys, the
// one memory block of entries, the current-entry buffer, the counters and
// the happens line.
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

// One table entry (20 bytes).
struct HashEntry {
    uint32_t key_a;
    uint32_t key_b;
    int8_t from;      // 0 marks an empty slot
    int8_t to;
    int32_t value;
    uint8_t final;
    int8_t depth;
    int8_t ply;
    uint8_t move_number;
};

constexpr uint32_t HASH_ENTRIES = 524288;
constexpr uint32_t HASH_BLOCK_BYTES = 20971520;
// The entry count until start-up reserved the block, the index mask after.
extern uint32_t hash_maxindex;
extern HashEntry* hash_table;
extern HashEntry current_entry;

// Counters, printed after every move computation.
struct HashCounters {
    double write, nowrite, pre_va, pre_va_hit, error, nofinal, read, read_ok, read_ok_final, used;
};
extern HashCounters hash_counters;

// Marker characters at fixed positions, printed after every engine move.
constexpr int HAPPENS_LENGTH = 19;
extern char happens[HAPPENS_LENGTH + 1];

// Fills both key tables from the random generator (start-up).
void fill_key_tables();
// Reserves the block (with its start-up messages) and lowers hash_maxindex to
// the index mask.  Returns false when the memory cannot be had.
bool reserve_hash_table();
void release_hash_table();
// Writes 99 test entries, reads them back and reports bad slots.
void hash_self_check();
// Every slot becomes a cleared entry (only when use_hashtables > 0).
void clear_hash_table();
void write_slot(uint32_t index);
void read_slot(uint32_t index);

// Search use of the table (the position is the one at `ply`, its keys in
// ply_state[ply]).
// Probe at node entry: reads the slot into current_entry; a mate value is
// moved to `ply`.  When the keys differ the entry's move is blanked.
// Returns true when both keys matched (a hash-hit candidate).
bool probe_table(int ply);
// The H-cut test of a probed entry against the parent's bound.
bool table_cut(int ply);
// The hash-hit test of a probed entry (after the repetition tests).
bool table_hit(int ply);
// Stores the current move of the position at `ply` with `value`, under the
// replacement rule.
void store_entry(int ply, int32_t value);
// Finalises the entry of the position at `ply` with its best value
// (use_hashtables 78 and 79).
void finalise_entry(int ply, int32_t best);
// Marks the entry of the position at `ply` final when its moves are all
// searched (magic number 32).
void mark_entry_complete(int ply);
// Line 0..3 of the table report printed after a move computation.
void print_hash_report_line(int line);

// Resets the happens line, counters and mask to the program-start state
// (the block itself stays).
void reset_hash_state();

}  // namespace korvane
