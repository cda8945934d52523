// Transposition table: the one memory block of entries, the current-entry
// buffer and the counters.
#pragma once

#include <cstdint>

#include "engine/io/happens.h"

namespace korvane {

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

// Counters, printed after every move computation.
struct HashCounters {
    double write, nowrite, pre_va, pre_va_hit, error, nofinal, read, read_ok, read_ok_final, used;
};
extern HashCounters hash_counters;

// Reserves the block (with its start-up messages) and lowers hash_maxindex to
// the index mask.  Returns false when the memory cannot be had.
bool reserve_hash_table();
void release_hash_table();
// Writes 99 test entries, reads them back and reports bad slots.
void hash_self_check();
// Every slot becomes a cleared entry (only when use_hashtables > 0).
void clear_hash_table();

// Line 0..3 of the table report printed after a move computation.
void print_hash_report_line(int line);

// Resets the happens line, counters and mask to the program-start state
// (the block itself stays).
void reset_hash_state();

}  // namespace korvane
