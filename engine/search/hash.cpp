// Transposition table: the entry block and its primitives.
#include "engine/search/hash.h"

#include "engine/search/search.h"

#include <cstdlib>
#include <cstring>

#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"

namespace korvane {

// Keeps one heap block of entries and copies them singly between a slot and the search's
// current_entry, which serves both directions. Reservation must come first: while the pointer is
// null, writes are refused and counted as errors, and reads yield a cleared entry. After it,
// hash_maxindex is the highest usable index, and the bounds tests and the clearing loop rely on
// that.
uint32_t hash_maxindex = HASH_ENTRIES;
HashEntry* hash_table = nullptr;
HashCounters hash_counters;

static_assert(sizeof(HashEntry) == 20, "a table entry is 20 bytes");

namespace {
// An empty slot: no move, the lowest depth, and the slot's own index as key B.
HashEntry cleared_entry(uint32_t index) { return HashEntry{0, index, 0, 0, 0, 0, -99, 99, 0}; }
}  // namespace

bool reserve_hash_table() {
    if (settings.use_hashtables > 0)
        out("hash_maxindex*sizeof(hash) = %lu bytes\n",
            static_cast<unsigned long>(hash_maxindex) * 20UL);
    if (hash_table == nullptr)
        hash_table = static_cast<HashEntry*>(std::calloc(HASH_BLOCK_BYTES / sizeof(HashEntry), sizeof(HashEntry)));
    if (hash_table == nullptr) return false;
    if (settings.use_hashtables > 0)
        out("allocated %lu bytes for hashtables\n", static_cast<unsigned long>(HASH_BLOCK_BYTES));
    // 524288 is a power of two, so 524287 has exactly its low 19 bits set and can mask a key down
    // to a valid slot number.
    hash_maxindex = HASH_ENTRIES - 1;
    return true;
}

void release_hash_table() {
    std::free(hash_table);
    // The null pointer keeps later reads and writes off the freed block and lets a new reservation
    // allocate again.
    hash_table = nullptr;
}

void Search::write_slot(uint32_t index) {
    if (index > hash_maxindex || settings.use_hashtables <= 0 || hash_table == nullptr) {
        hash_counters.error += 1;
        happens[HAPPENS_REFUSED_WRITE] = 'A';
        return;
    }
    hash_table[index] = current_entry;
}

void Search::read_slot(uint32_t index) {
    // The mask keeps every index inside the block; an index beyond it (never
    // made by the engine itself) reads as an empty slot.
    if (index > hash_maxindex || hash_table == nullptr) {
        current_entry = cleared_entry(index);
        return;
    }
    current_entry = hash_table[index];
}

void hash_self_check() {
    for (int i = 0; i < 99; ++i) {
        // The differing moduli make mixed-up fields show: i = 60 gives from 8, to 9, depth 0, ply
        // 60 and move number 7. The test entries stay in slots 0 to 98 afterwards.
        search.current_entry = HashEntry{static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i),
                                  static_cast<int8_t>(i % 13), static_cast<int8_t>(i % 17),
                                  i % 22222, static_cast<uint8_t>(i % 2), static_cast<int8_t>(i % 12),
                                  static_cast<int8_t>(i % 61), static_cast<uint8_t>(i % 53)};
        search.write_slot(static_cast<uint32_t>(i));
    }
    for (int i = 0; i < 99; ++i) {
        search.read_slot(static_cast<uint32_t>(i));
        const HashEntry& e = search.current_entry;
        bool good = e.key_a == static_cast<uint32_t>(i + 1) && e.key_b == static_cast<uint32_t>(i) &&
                    e.from == i % 13 && e.to == i % 17 && e.value == i % 22222 && e.final == i % 2 &&
                    e.depth == i % 12 && e.ply == i % 61 && e.move_number == i % 53;
        if (!good) out("Error hash ");
    }
    out("\n End of check-hashtables\n");
}

void clear_hash_table() {
    if (settings.use_hashtables <= 0 || hash_table == nullptr) return;
    for (uint32_t i = 0; i <= hash_maxindex; ++i) hash_table[i] = cleared_entry(i);
    hash_counters.used = 0;
}

void reset_hash_state() {
    reset_happens();
    hash_counters = HashCounters{};
    search.current_entry = HashEntry{};
    if (hash_table != nullptr) {
        hash_maxindex = HASH_ENTRIES - 1;
        // Zeroed slots are not the same as cleared ones, which hold depth -99 and their own index
        // as key B.
        std::memset(static_cast<void*>(hash_table), 0, HASH_BLOCK_BYTES);
    } else {
        hash_maxindex = HASH_ENTRIES;
    }
}

}  // namespace korvane
