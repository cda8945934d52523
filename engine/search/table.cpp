// The search's use of the transposition table: the probe at node entry, the
// two ways a stored value can end a node, the store under the replacement
// rule, finalisation, the completion mark and the report.
#include "engine/board/board.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

constexpr char VERSION_TEXT[] = "2.46 ZW";
constexpr char DATE_TEXT[] = "02-09-2009";

bool traced(int ply) { return korvane_trc != nullptr && trace_file_depth >= ply; }

// Masking keeps the index within 0..hash_maxindex; it can reach each slot only while hash_maxindex
// is one less than a power of two. With 1023, a key_b of 5000 lands in slot 904.
uint32_t slot_of(int ply) { return position.ply_state[ply].key_b & hash_maxindex; }

uint8_t half_move_number() { return static_cast<uint8_t>(game.halfmoves_played); }

}  // namespace

// The slot index uses only the masked bits of key_b, so different positions share a slot;
// comparing both full keys tells them apart. Judges current_entry, so read_slot must have run for
// this ply's slot.
bool Search::same_position(int at_ply) const {
    return current_entry.key_a == position.ply_state[at_ply].key_a && current_entry.key_b == position.ply_state[at_ply].key_b;
}

void Search::trace_table_entry(const char* label, uint32_t index) const {
    if (print_hash_io != 1 || korvane_trc == nullptr || trace_file_depth < position.current_ply) return;
    const HashEntry& e = current_entry;
    trace_printf(" (%s: %u ", label, index);
    // Squares are numbered ten to a rank with a border: 21 gives 11, so file 1 and rank 1, printed
    // as a1; 98 prints as h8.
    trace_printf(" %1c%1c", 'a' + (e.from - 10) % 10 - 1, '0' + (e.from - 10) / 10);
    trace_printf("%1c%1c", 'a' + (e.to - 10) % 10 - 1, '0' + (e.to - 10) / 10);
    trace_printf(" %d %d %d %d %d)", e.value, e.move_number, e.depth, e.ply, e.final);
}

// Depth is the nominal depth left below the node, as store_entry writes it. An entry made at ply 2
// of iteration 6 has depth 4: enough for ply 3 of iteration 7, not for ply 2, which needs 5.
bool Search::stored_deep_enough(int at_ply) const { return current_entry.depth >= iteration_depth - at_ply; }

bool Search::stored_this_move() const { return current_entry.move_number == half_move_number(); }

// The move of `ply` that is being searched (the null move while it is tried).
void Search::move_of(int at_ply, int& from, int& to) const {
    if (ply[at_ply].null_move_request < NO_NULL_MOVE) {
        from = to = NULL_MOVE_SQUARE;
        return;
    }
    // An index past the row falls back to slot 0, so the read stays inside the move lists.
    const int i = ply[at_ply].move_index < MOVE_ROW_ROOM ? ply[at_ply].move_index : 0;
    from = move_from[at_ply][i];
    to = move_to[at_ply][i];
}

bool Search::list_ends_after_current(int at_ply) const {
    const int next = ply[at_ply].move_index + 1;
    // A full row has no LIST_END to find, so the room test comes first and also keeps the read in
    // bounds.
    return next >= MOVE_ROW_ROOM || move_from[at_ply][next] == LIST_END;
}

// The replacement rule; false refuses the store.
bool Search::may_replace(int depth, int from, int to, uint8_t m, bool same) {
    // Judges the slot's present content, so current_entry must not be overwritten before this. A
    // from of 0 marks an empty slot, and filling it raises the used count, so call this once per
    // store.
    const HashEntry& e = current_entry;
    if (e.from == 0) {
        hash_counters.used += 1;
        return true;
    }
    if (same) {
        // For the same position the deeper result wins; at equal depth only a repeat of the same
        // move by an entry at least as new is refused.
        if (depth != e.depth) return depth > e.depth;
        return !(e.move_number >= m && e.from == from && e.to == to);
    }
    if (e.move_number < m) return true;
    // Another position's entry from this game move gives way unless it is more than two plies
    // deeper: depth 5 displaces 7 but not 8.
    return depth + 2 >= e.depth;
}

bool Search::probe_table(int at_ply) {
    happens[HAPPENS_HASH] = '1';
    const uint32_t index = slot_of(at_ply);
    read_slot(index);
    hash_counters.read += 1;
    if (!same_position(at_ply)) {
        // Only the working copy is cleared, the slot keeps its entry. With final at 0, table_cut
        // and table_hit both decline after a miss.
        current_entry.from = 0;
        current_entry.final = 0;
        if (traced(at_ply) && at_ply < iteration_depth) trace_printf(" NoHashHit ");
        return false;
    }
    hash_counters.read_ok += 1;
    // A mate is stored as seen from the at_ply it was found at.
    if (current_entry.value > MATE_RANGE) current_entry.value += current_entry.ply - at_ply;
    else if (current_entry.value < -MATE_RANGE) current_entry.value -= current_entry.ply - at_ply;
    trace_table_entry("H-read", index);
    return true;
}

// Relies on probe_table having loaded current_entry for this ply, since the keys are not compared
// again here.
bool Search::table_cut(int at_ply) {
    if (at_ply < 2 || !stored_deep_enough(at_ply) || !stored_this_move() || current_entry.final != 1 ||
        settings.use_hashtables < 77)
        return false;
    // The side that moved into the node: the parent's value is its bound.
    const int mover = -position.side_to_move;
    const int32_t bound = ply[at_ply - 1].value;
    const int32_t v = current_entry.value;
    // Equality is enough to cut, because the move must improve on what the parent has. With a
    // parent value of 30 and white moving in, a stored 30 cuts and 31 does not; for black the test
    // is mirrored.
    if (!(mover == WHITE ? v <= bound : v >= bound)) return false;
    hash_counters.nofinal += 1;
    if (traced(at_ply)) trace_printf(" H-cut");
    return true;
}

// Needs no bound, unlike table_cut: a final entry, deep enough and from this game move, counts as
// the node's result whatever its value.
bool Search::table_hit(int at_ply) {
    if (settings.use_hashtables < 77 || current_entry.final != 1 || !stored_deep_enough(at_ply) ||
        bishop_pair_switch(BishopPairSwitch::NO_TABLE_HIT) || !stored_this_move())
        return false;
    hash_counters.read_ok_final += 1;
    if (traced(at_ply)) trace_printf(" Hash-hit!!");
    return true;
}

void Search::store_entry(int at_ply, int32_t value) {
    happens[HAPPENS_HASH] = '1';
    if (settings.use_hashtables <= 0 || value < -MATE_VALUE || value > MATE_VALUE) return;
    const uint32_t index = slot_of(at_ply);
    // The old entry is read first because the replacement rule compares against it; its fields are
    // overwritten only once the store is allowed.
    read_slot(index);
    const int depth = iteration_depth - at_ply;
    const uint8_t m = half_move_number();
    int from, to;
    move_of(at_ply, from, to);
    if (!may_replace(depth, from, to, m, same_position(at_ply))) {
        hash_counters.nowrite += 1;
        return;
    }
    HashEntry& e = current_entry;
    e.ply = static_cast<int8_t>(at_ply);
    e.depth = static_cast<int8_t>(depth);
    e.from = static_cast<int8_t>(from);
    e.to = static_cast<int8_t>(to);
    e.move_number = m;
    e.key_a = position.ply_state[at_ply].key_a;
    e.key_b = position.ply_state[at_ply].key_b;
    // The value goes in unadjusted beside its ply, which lets probe_table shift mates: one stored
    // at ply 6 and probed at ply 4 moves 2 points away from zero.
    e.value = value;
    // While moves remain in the list the value is provisional, and final at 0 keeps it from ending
    // a node.
    e.final = list_ends_after_current(at_ply) ? 1 : 0;
    if (from == LIST_END || from == 0 || to == 0) hash_counters.error += 1;
    trace_table_entry("H-write", index);
    write_slot(index);
    hash_counters.write += 1;
}

void Search::finalise_entry(int at_ply, int32_t best) {
    const uint32_t index = slot_of(at_ply);
    read_slot(index);
    // Only the entry of this same position and depth is updated; if another has taken the slot, it
    // is left alone and counted as not written. The stored move stays.
    if (current_entry.from == 0 || !same_position(at_ply) || current_entry.depth != iteration_depth - at_ply) {
        hash_counters.nowrite += 1;
        return;
    }
    current_entry.value = best;
    current_entry.final = 1;
    write_slot(index);
    hash_counters.write += 1;
}

// Sets the flag alone, leaving value, move and depth as stored. The walk calls it when a node's
// list is done and for the root after the iteration, both under the COMPLETION_MARK experiment.
void Search::mark_entry_complete(int at_ply) {
    const uint32_t index = slot_of(at_ply);
    read_slot(index);
    if (current_entry.final != 0 || !same_position(at_ply)) return;
    current_entry.final = 1;
    write_slot(index);
}

void print_hash_report_line(int line) {
    const HashCounters& c = hash_counters;
    switch (line) {
        case 0:
            out("(hash-diff???: read-ok minus pre-va-hit minus - cut-off=%.0f", c.read_ok - c.pre_va_hit - c.nofinal);
            break;
        case 1:
            out("(hash: write=%.0f nowrite=%.0f pre-va=%.0f pre-va-hit=%.0f", c.write, c.nowrite, c.pre_va,
                c.pre_va_hit);
            break;
        case 2:
            out("(hash: error=%.0f nofinal(cut-off!)=%.0f read=%.0f read_ok=%.0f "
                "read_ok_final(same position met again)=%.0f",
                c.error, c.nofinal, c.read, c.read_ok, c.read_ok_final);
            break;
        default:
            out("(hash-elementer: max=%d used=%.0f used-pct=%.1f - VERSION %s Date %s",
                static_cast<int>(hash_maxindex), c.used, c.used * 100 / hash_maxindex, VERSION_TEXT,
                DATE_TEXT);
            break;
    }
}

}  // namespace korvane
