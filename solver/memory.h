// The memory of positions already found to hold no solution: a fixed table
// that a search consults before walking a position and fills after walking
// one in vain. All the threads of a search share one table.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "position.h"

namespace marvelon {

// The table's size unless the command line asks for another: 160 MiB.
constexpr int DEFAULT_MEMORY_MEGABYTES = 160;
// The largest size the command line may ask for.
constexpr int LARGEST_MEMORY_MEGABYTES = 65536;

// The position at the current ply with everything that decides its future,
// in 32 bytes: two keys fill one slot of the table, one cache line.
struct PositionKey {
    std::uint64_t occupied;  // the squares that hold a man
    std::uint64_t codes[2];  // a 4-bit piece code for each of them, in square order (at most 32)
    std::uint64_t state;     // castling, en passant, plies left, trackers (and the search number, in the table)
};

// The key of the state's current position with plies_left plies to go.
PositionKey position_key(const SearchState& state, int plies_left);

// Slots of two entries: one keeps the position with the most plies left (the
// most work saved), the other the latest. A full memory only forgets, it
// never misleads: every entry holds the whole position, not a digest of it.
// A position of more than 32 men (a typed one may have them) does not fit
// into an entry and is neither kept nor found.
// A search starts on a small part of the table and makes the part in use
// four times larger whenever it has stored twice as many positions as the
// part has slots (at most the whole table), moving what it stored to the
// slots it belongs to then, so that a small search touches little memory:
// every page the table touches first costs the system a page to clear, and
// a search that stores a few hundred thousand positions is faster on a
// part of some tens of megabytes, forgetting now and then, than on the
// whole table.
// While several threads use the table, each slot is read and written under
// one of a set of small locks (chosen by the slot), so that no thread ever
// compares a half-written entry.
class NoSolutionMemory {
public:
    // A table of at most `megabytes` MiB (locks included); 0 keeps nothing.
    explicit NoSolutionMemory(int megabytes = DEFAULT_MEMORY_MEGABYTES);
    ~NoSolutionMemory();
    NoSolutionMemory(const NoSolutionMemory&) = delete;
    NoSolutionMemory& operator=(const NoSolutionMemory&) = delete;

    // A new search (another depth, other conditions): forgets everything.
    // `threads`: how many threads will use the table at once.
    void start_search(int threads);
    // True when the position was found to hold no solution in this search.
    bool knows(const PositionKey& key) const;
    // Notes that the position holds no solution.
    void remember(const PositionKey& key);

    int megabytes() const { return megabytes_; }
    std::size_t slot_count() const { return slot_count_; }
    // The bytes the table and its locks take.
    std::size_t bytes() const;

private:
    struct alignas(64) Slot {
        PositionKey entries[2];
    };
    struct FreeSlots {
        FreeSlots() : bytes(0) {}
        explicit FreeSlots(std::size_t size) : bytes(size) {}
        void operator()(Slot* slots) const;
        std::size_t bytes;
    };
    static constexpr std::size_t LOCK_COUNT = 1024;

    static std::uint64_t mix(const PositionKey& key);
    static std::size_t slot_among(std::uint64_t mixed, std::size_t slots);
    bool slot_holds(std::size_t index, const PositionKey& key) const;
    void widen(std::size_t in_use);
    void lock(std::size_t slot) const;
    void unlock(std::size_t slot) const;

    // The part a search starts on.
    static constexpr std::size_t FIRST_SLOTS_IN_USE = std::size_t{1} << 17;
    // How many times larger the part in use grows each time.
    static constexpr std::size_t GROWTH = 4;
    // It grows after this many positions stored per slot in use.
    static constexpr std::size_t STORES_BEFORE_GROWTH = 2;

    int megabytes_;
    std::size_t slot_count_ = 0;
    std::atomic<std::size_t> slots_in_use_{0};
    std::atomic<std::size_t> stored_{0};  // positions stored since the part in use last grew
    std::unique_ptr<Slot[], FreeSlots> slots_;
    mutable std::atomic<bool> locks_[LOCK_COUNT] = {};
    bool shared_ = false;              // more than one thread at a time
    std::uint64_t search_number_ = 0;  // 0: nothing stored since the table was made
};

}  // namespace marvelon
