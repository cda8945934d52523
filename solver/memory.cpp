#include "memory.h"

#include <sys/mman.h>

#include <cstring>

namespace marvelon {

namespace {

constexpr std::uint64_t LAST_SEARCH_NUMBER = 0xFFFF;
constexpr int SEARCH_NUMBER_SHIFT = 48;
constexpr int PLIES_LEFT_SHIFT = 11;
constexpr std::uint64_t PLIES_LEFT_MASK = 0x3F;
// Set in the state of a position with more men than a key holds.
constexpr std::uint64_t TOO_MANY_MEN = std::uint64_t{1} << 47;
constexpr int MOST_MEN_KEPT = 32;

std::uint64_t search_number_of(const PositionKey& key) { return key.state >> SEARCH_NUMBER_SHIFT; }
std::uint64_t plies_left_of(const PositionKey& key) { return (key.state >> PLIES_LEFT_SHIFT) & PLIES_LEFT_MASK; }

std::uint64_t state_bits(const PlyState& ply, int plies_left) {
    std::uint64_t bits = 0;
    for (int right = 0; right < 4; ++right) bits |= std::uint64_t(ply.castling[right] != 0) << right;
    bits |= std::uint64_t(ply.en_passant_square & 0x7F) << 4;
    bits |= std::uint64_t(plies_left & PLIES_LEFT_MASK) << PLIES_LEFT_SHIFT;
    bits |= std::uint64_t(ply.mating_tracker.square & 0x7F) << 17;
    bits |= std::uint64_t(static_cast<std::uint8_t>(ply.mating_tracker.allowance)) << 24;
    bits |= std::uint64_t(ply.mated_tracker.square & 0x7F) << 32;
    bits |= std::uint64_t(static_cast<std::uint8_t>(ply.mated_tracker.allowance)) << 39;
    return bits;
}

bool same_key(const PositionKey& a, const PositionKey& b) {
    return a.state == b.state && a.occupied == b.occupied && a.codes[0] == b.codes[0] && a.codes[1] == b.codes[1];
}

}  // namespace

PositionKey position_key(const SearchState& state, int plies_left) {
    PositionKey key{};
    key.occupied = state.white_pieces | state.black_pieces;
    key.state = state_bits(state.plies[state.current_ply], plies_left);
    if (__builtin_popcountll(key.occupied) > MOST_MEN_KEPT) {
        key.state |= TOO_MANY_MEN;
        return key;
    }
    // A man's code: 1..6 for a white pawn..king, 9..14 for a black one, in
    // the place of its square among the occupied ones.
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind = PAWN; kind <= KING; ++kind) {
            const std::uint64_t code = static_cast<std::uint64_t>(kind - 1 + 8 * colour);
            for (std::uint64_t men = state.pieces_by_kind[colour][kind]; men != 0; men &= men - 1) {
                const std::uint64_t below = (men & (~men + 1)) - 1;
                const int place = __builtin_popcountll(key.occupied & below);
                key.codes[place / 16] |= code << (4 * (place % 16));
            }
        }
    }
    return key;
}

void NoSolutionMemory::FreeSlots::operator()(Slot* slots) const { munmap(slots, bytes); }

NoSolutionMemory::NoSolutionMemory(int megabytes) : megabytes_(megabytes < 0 ? 0 : megabytes) {
    const std::size_t budget = static_cast<std::size_t>(megabytes_) << 20;
    const std::size_t locks = sizeof locks_;
    slot_count_ = budget > locks ? (budget - locks) / sizeof(Slot) : 0;
    if (slot_count_ == 0) return;
    // Zeroed pages from the system, costing memory only where they are
    // written; large pages where the system has them, since a search writes
    // all over the table and would otherwise take a page fault for every
    // four kilobytes of it.
    const std::size_t bytes = slot_count_ * sizeof(Slot);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        slot_count_ = 0;
        return;
    }
#ifdef MADV_HUGEPAGE
    madvise(pages, bytes, MADV_HUGEPAGE);
#endif
    slots_ = std::unique_ptr<Slot[], FreeSlots>(static_cast<Slot*>(pages), FreeSlots{bytes});
}

NoSolutionMemory::~NoSolutionMemory() = default;

std::size_t NoSolutionMemory::bytes() const { return slot_count_ * sizeof(Slot) + sizeof locks_; }

void NoSolutionMemory::start_search(int threads) {
    shared_ = threads > 1;
    if (slot_count_ == 0) return;
    slots_in_use_ = slot_count_ < FIRST_SLOTS_IN_USE ? slot_count_ : FIRST_SLOTS_IN_USE;
    stored_ = 0;
    if (++search_number_ > LAST_SEARCH_NUMBER) {
        std::memset(static_cast<void*>(slots_.get()), 0, slot_count_ * sizeof(Slot));
        search_number_ = 1;
    }
}

std::uint64_t NoSolutionMemory::mix(const PositionKey& key) {
    std::uint64_t mixed = key.state * 0x9E3779B97F4A7C15ull;
    mixed ^= key.occupied * 0xC2B2AE3D27D4EB4Full;
    mixed ^= key.codes[0] * 0x165667B19E3779F9ull;
    mixed ^= key.codes[1] * 0xD6E8FEB86659FD93ull;
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9ull;
    mixed ^= mixed >> 32;
    return mixed;
}

// The high half of the product spreads the mixed key over any number of
// slots; doubling the number sends what was in slot i to slot 2i or 2i + 1.
std::size_t NoSolutionMemory::slot_among(std::uint64_t mixed, std::size_t slots) {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(mixed) * slots) >> 64);
}

bool NoSolutionMemory::slot_holds(std::size_t index, const PositionKey& key) const {
    lock(index);
    const Slot& slot = slots_[index];
    const bool known = same_key(slot.entries[0], key) || same_key(slot.entries[1], key);
    unlock(index);
    return known;
}

void NoSolutionMemory::lock(std::size_t slot) const {
    if (!shared_) return;
    std::atomic<bool>& flag = locks_[slot % LOCK_COUNT];
    while (flag.exchange(true, std::memory_order_acquire))
        while (flag.load(std::memory_order_relaxed)) {
        }
}

void NoSolutionMemory::unlock(std::size_t slot) const {
    if (shared_) locks_[slot % LOCK_COUNT].store(false, std::memory_order_release);
}

bool NoSolutionMemory::knows(const PositionKey& position) const {
    if (slot_count_ == 0 || (position.state & TOO_MANY_MEN) != 0) return false;
    PositionKey key = position;
    key.state |= search_number_ << SEARCH_NUMBER_SHIFT;
    const std::uint64_t mixed = mix(key);
    const std::size_t in_use = slots_in_use_.load(std::memory_order_relaxed);
    return slot_holds(slot_among(mixed, in_use), key);
}

void NoSolutionMemory::remember(const PositionKey& position) {
    if (slot_count_ == 0 || (position.state & TOO_MANY_MEN) != 0) return;
    PositionKey key = position;
    key.state |= search_number_ << SEARCH_NUMBER_SHIFT;
    const std::size_t index = slot_among(mix(key), slots_in_use_.load(std::memory_order_relaxed));
    lock(index);
    Slot& slot = slots_[index];
    const bool first_is_stale = search_number_of(slot.entries[0]) != search_number_;
    if (first_is_stale || plies_left_of(slot.entries[0]) <= plies_left_of(key)) {
        if (!first_is_stale) slot.entries[1] = slot.entries[0];
        slot.entries[0] = key;
    } else {
        slot.entries[1] = key;
    }
    unlock(index);
    const std::size_t in_use = slots_in_use_.load(std::memory_order_relaxed);
    if (in_use < slot_count_ && stored_.fetch_add(1, std::memory_order_relaxed) + 1 > STORES_BEFORE_GROWTH * in_use)
        widen(in_use);
}

// Makes the part in use larger and moves every entry to the slot it belongs
// to now (slot i's go to slots GROWTH * i and the next ones, all at or past
// i: taken from the last slot down, no entry is overwritten before it has
// moved). The other threads wait meanwhile.
void NoSolutionMemory::widen(std::size_t in_use) {
    for (std::size_t lock_index = 0; lock_index < LOCK_COUNT; ++lock_index) lock(lock_index);
    if (slots_in_use_.load(std::memory_order_relaxed) == in_use) {
        std::size_t wider = GROWTH * in_use;
        if (wider > slot_count_) wider = slot_count_;
        for (std::size_t index = in_use; index-- > 0;) {
            const Slot moving = slots_[index];
            slots_[index] = Slot{};
            for (const PositionKey& entry : moving.entries) {
                if (search_number_of(entry) != search_number_) continue;
                Slot& target = slots_[slot_among(mix(entry), wider)];
                if (search_number_of(target.entries[0]) != search_number_)
                    target.entries[0] = entry;
                else if (search_number_of(target.entries[1]) != search_number_)
                    target.entries[1] = entry;
            }
        }
        slots_in_use_.store(wider, std::memory_order_relaxed);
        stored_ = 0;
    }
    for (std::size_t lock_index = 0; lock_index < LOCK_COUNT; ++lock_index) unlock(lock_index);
}

}  // namespace marvelon
