// The configuration file reader.
//
// korvane.ini is free text: only entries count, an asterisk followed by a key
// word and a value word.  Each known key is handed to apply_setting(), which
// stores the number and echoes the new setting, so the user sees at start-up
// what the engine will play with.  A few keys carry extra rules: the variant
// keys remember that a variant was chosen, shatranj forces its own
// evaluation weights on the keys that follow it, and the random opening
// weight is fixed for variants.
//
// Every key has a range, and a value outside it is replaced by the nearest
// end before it is stored (and echoed).  The ranges keep the arithmetic that
// uses the settings inside 32 bits with a wide margin: the largest weight
// times the largest term it scales (a pawn-structure sum of some 30,000, a
// pin score below 20,000) stays below 4 x 10^8, and the whole evaluation
// below 10^8, so the search can add and negate such values freely.  Switches,
// piece values (which start-up takes only within 0..2000) and the byte-sized
// brute-force depth are never multiplied and take any number.
//
// The file may hold anything, so the reader keeps strictly to its buffers:
// a word longer than its buffer is consumed whole and kept truncated (a key
// that long matches nothing), a word holding a NUL byte is never a key, and
// an entry cut short by the end of the file is ignored.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/config/settings.h"
#include "engine/io/output.h"

namespace korvane {

namespace {

// ---------------------------------------------------------------------------
// The key table
// ---------------------------------------------------------------------------

constexpr int32_t ANY_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t ANY_HIGH = std::numeric_limits<int32_t>::max();
// Evaluation weights, and the exchange factor shown beside them.
constexpr int32_t WEIGHT_LIMIT = 10000;
// Depths in plies: the search goes at most 48 plies deep.
constexpr int32_t DEPTH_LIMIT = 48;
// Mate-search size, in thousands of positions.
constexpr int32_t MATE_SEARCH_LIMIT = 1000;
// Selective-search dynamic limit: 100 already switches the extension off.
constexpr int32_t DYNAMIC_LIMIT = 10000;
// Share of the thinking time, in percent.
constexpr int32_t ADJUST_TIME_LIMIT = 1000;
// Move overhead: ten seconds of delay is more than any interface needs.
constexpr int32_t MOVE_OVERHEAD_LIMIT = 10000;

struct KeyEntry;
using KeyHandler = void (*)(const KeyEntry& entry, int32_t value);

// One key: its name, the routine that stores and echoes it, and the texts
// that routine prints.  For the variant keys `label` holds the variant's name.
struct KeyEntry {
    const char* name;
    KeyHandler handler;
    int32_t* setting;         // nullptr: the key sets nothing of its own
    const char* label;        // echo text before the value
    const char* text_on;      // after a number: its suffix; a switch: text for not 0
    const char* text_off;     // a switch: text for 0
    bool shatranj_forced;     // under shatranj the value below replaces the one read
    int32_t shatranj_value;
    int32_t minimum;          // range of the value kept; nearer end for a value outside
    int32_t maximum;
};

void apply_variant_flag(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    if (value == 0) return;
    variant_selected = 1;
    out("\nvariant '%s' selected\n", entry.label);
}

// Keys that store silently (variant_pawnfreeze into the rooksquare flag) or
// are accepted and dropped (selective_depth).
void apply_silently(const KeyEntry& entry, int32_t value) {
    if (entry.setting != nullptr) *entry.setting = value;
}

void apply_number(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    out("%s%d%s", entry.label, value, entry.text_on);
}

void apply_switch(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    out("%s%s", entry.label, value != 0 ? entry.text_on : entry.text_off);
}

// The quiet depth only means something with the quiet experiment on, so it
// is echoed only then.
void apply_quiet_depth(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    if (value != 0 && settings.quiet_experiment != 0) out("%s%d\n", entry.label, value);
}

// The depth is a byte: the low eight bits of the number, taken as signed.
void apply_brute_force_depth(const KeyEntry& entry, int32_t value) {
    settings.brute_force_depth = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu));
    out("%s%d ply\n", entry.label, settings.brute_force_depth);
}

void apply_simple_killers(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    if (value == 0)
        out("%sno\n", entry.label);
    else if (value == 1 || value == 2)
        out("%s%d [mate]\n", entry.label, value);
    else
        out("%s%d [advanced]\n", entry.label, value);
}

void apply_use_hashtables(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    if (value <= 0) {
        out("%sno\n", entry.label);
        return;
    }
    out("%syes\n", entry.label);
    if (value >= 77) out_text(" full use of hash\n");
}

void apply_selective_dynamic(const KeyEntry& entry, int32_t value) {
    *entry.setting = value;
    if (value == 8)
        out("%snormal\n", entry.label);
    else if (value == 100)
        out("%soff\n", entry.label);
    else
        out("%s%d\n", entry.label, value);
}

// Variants play from unfamiliar positions, where a fixed dose of randomness
// in the opening serves better than whatever the file asks for.
void apply_open_random_moves(const KeyEntry& entry, int32_t value) {
    if (variant_selected != 0) {
        *entry.setting = 16;
        out("%s%d [variant selected]\n", entry.label, *entry.setting);
        return;
    }
    *entry.setting = value;
    out("%s%d\n", entry.label, value);
}

constexpr KeyEntry variant_key(const char* name, int32_t* flag, const char* variant_name) {
    return {name, apply_variant_flag, flag, variant_name, nullptr, nullptr, false, 0, ANY_LOW, ANY_HIGH};
}
constexpr KeyEntry silent_key(const char* name, int32_t* setting) {
    return {name, apply_silently, setting, nullptr, nullptr, nullptr, false, 0, ANY_LOW, ANY_HIGH};
}
constexpr KeyEntry number_key(const char* name, int32_t* setting, const char* label,
                              const char* suffix = "\n") {
    return {name, apply_number, setting, label, suffix, nullptr, false, 0, ANY_LOW, ANY_HIGH};
}
constexpr KeyEntry switch_key(const char* name, int32_t* setting, const char* label,
                              const char* text_on, const char* text_off) {
    return {name, apply_switch, setting, label, text_on, text_off, false, 0, ANY_LOW, ANY_HIGH};
}
constexpr KeyEntry special_key(const char* name, KeyHandler handler, int32_t* setting,
                               const char* label) {
    return {name, handler, setting, label, nullptr, nullptr, false, 0, ANY_LOW, ANY_HIGH};
}
constexpr KeyEntry within(int32_t minimum, int32_t maximum, KeyEntry entry) {
    entry.minimum = minimum;
    entry.maximum = maximum;
    return entry;
}
constexpr KeyEntry weight(KeyEntry entry) { return within(-WEIGHT_LIMIT, WEIGHT_LIMIT, entry); }
constexpr KeyEntry under_shatranj(KeyEntry entry, int32_t forced_value) {
    entry.shatranj_forced = true;
    entry.shatranj_value = forced_value;
    return entry;
}

// The keys in the order apply_setting() tests them.
constexpr KeyEntry key_table[] = {
    variant_key("variant_nightrider", &settings.variant_nightrider, "nightrider"),
    variant_key("variant_knightmate", &settings.variant_knightmate, "knightmate"),
    variant_key("variant_chancellor", &settings.variant_chancellor, "chancellor"),
    variant_key("variant_archbishop", &settings.variant_archbishop, "archbishop"),
    variant_key("variant_knight_as_wazir", &settings.variant_knight_as_wazir, "knightwazir"),
    variant_key("variant_knight_as_ferz", &settings.variant_knight_as_ferz, "knightferz"),
    variant_key("variant_knight_as_korvane", &settings.variant_knight_as_korvane, "knightkorvane"),
    variant_key("variant_knight_as_alfil", &settings.variant_knight_as_alfil, "knightalfil"),
    variant_key("variant_extinct", &settings.variant_extinct, "extinct"),
    variant_key("variant_gridchess", &settings.variant_gridchess, "gridchess"),
    variant_key("variant_rooksquare", &settings.variant_rooksquare, "rooksquare"),
    silent_key("variant_pawnfreeze", &settings.variant_rooksquare),
    variant_key("variant_shatranj", &settings.variant_shatranj, "shatranj"),
    variant_key("variant_fischerandom", &settings.variant_fischerandom, "fischerandom"),
    variant_key("variant_nocastle", &settings.variant_nocastle, "nocastle"),
    variant_key("variant_wildcastle", &settings.variant_wildcastle, "wildcastle"),
    switch_key("quiet_experiment", &settings.quiet_experiment, "quiet experiment             = ", "on\n", "off\n"),
    within(0, DEPTH_LIMIT,
           special_key("depth_quiet", apply_quiet_depth, &settings.depth_quiet, "quiet depth                  = ")),
    number_key("pawn_piece_value", &settings.pawn_piece_value, "pawn piece value             = "),
    number_key("knight_piece_value", &settings.knight_piece_value, "knight piece value           = "),
    number_key("bishop_piece_value", &settings.bishop_piece_value, "bishop piece value           = "),
    number_key("rook_piece_value", &settings.rook_piece_value, "rook piece value             = "),
    number_key("queen_piece_value", &settings.queen_piece_value, "queen piece value            = "),
    special_key("brute_force_depth", apply_brute_force_depth, nullptr, "brute force depth            = "),
    silent_key("selective_depth", nullptr),
    within(0, DEPTH_LIMIT,
           number_key("check_search_depth", &settings.check_search_depth, "check_search_depth           = ", " ply\n")),
    within(0, MATE_SEARCH_LIMIT,
           number_key("mate_search_depth", &settings.mate_search_depth,
                      "mate_search_depth            = ", " thousands of positions to search\n")),
    switch_key("iterativ_search", &settings.iterativ_search, "iterativ_search              = ", "on\n", "off\n"),
    switch_key("always_cut_search", &settings.always_cut_search, "always_cut_search            = ", "yes [always]\n",
               "no [only material]\n"),
    special_key("simple_killers", apply_simple_killers, &settings.simple_killers, "simple_killers               = "),
    special_key("use_hashtables", apply_use_hashtables, &settings.use_hashtables, "use_hashtables               = "),
    number_key("magic_number", &settings.magic_number, "magic number                 = "),
    within(0, DYNAMIC_LIMIT,
           special_key("selektiv_search_dynamic", apply_selective_dynamic, &settings.selektiv_search_dynamic,
                       "selektiv search dynamic      = ")),
    switch_key("full_evaluation", &settings.full_evaluation, "full evaluation              = ", "yes\n",
               "no/only material\n"),
    switch_key("selektiv_search_initiative", &settings.selektiv_search_initiative,
               "selektiv search initiative   = ", "yes\n", "no\n"),
    weight(under_shatranj(number_key("exchange_factor", &settings.exchange_factor, "exchange factor              = "),
                          50)),
    weight(under_shatranj(number_key("bishop_pair", &settings.bishop_pair, "bishop pair                  = "), 10)),
    weight(under_shatranj(
        switch_key("king_in_centre", &settings.king_in_centre, "king in centre               = ", "yes\n", "no\n"), 1)),
    under_shatranj(
        switch_key("king_in_corner", &settings.king_in_corner, "king in corner               = ", "yes\n", "no\n"), 0),
    weight(under_shatranj(switch_key("pieces_near_enemy_king", &settings.pieces_near_enemy_king,
                                     "pieces near enemy king       = ", "yes\n", "no\n"),
                          0)),
    under_shatranj(
        switch_key("rooks_placement", &settings.rooks_placement, "rooks placement              = ", "yes\n", "no\n"),
        0),
    weight(under_shatranj(number_key("mobility_weight", &settings.mobility_weight, "mobility weight              = "),
                          16)),
    weight(number_key("centre_weight", &settings.centre_weight, "centre weight                = ")),
    weight(under_shatranj(number_key("open_weight", &settings.open_weight, "open weight                  = "), 16)),
    weight(under_shatranj(
        number_key("king_safety_weight", &settings.king_safety_weight, "king safety weight           = "), 2)),
    weight(special_key("open_random_moves_weight", apply_open_random_moves, &settings.open_random_moves_weight,
                       "open random moves weight     = ")),
    weight(under_shatranj(
        number_key("pawn_structure_weight", &settings.pawn_structure_weight, "pawn structure weight        = "), 16)),
    switch_key("resign_in_lost_position", &settings.resign_in_lost_position, "resign in lost position      = ", "yes\n",
               "no\n"),
    within(0, ADJUST_TIME_LIMIT, number_key("adjust_time", &settings.adjust_time, "adjust time value            = ")),
    within(0, MOVE_OVERHEAD_LIMIT,
           number_key("move_overhead", &settings.move_overhead, "move overhead                = ", " ms\n")),
};

constexpr int KEY_COUNT = static_cast<int>(sizeof key_table / sizeof key_table[0]);
static_assert(KEY_COUNT == CONFIGURATION_KEY_COUNT, "the key table and its declared size differ");

// Set for each key met in the file during the last read.
bool key_read[KEY_COUNT];

int find_key(const char* key) {
    for (int index = 0; index < KEY_COUNT; ++index)
        if (std::strcmp(key_table[index].name, key) == 0) return index;
    return -1;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

bool is_white_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal number: leading white space, an optional sign, then the digits up
// to the first other character; no digits give 0.  A number beyond the
// 32-bit range saturates at its nearest end, so a huge value means "as much
// as possible" rather than some wrapped-around accident.
int32_t parse_value(const char* text) {
    constexpr int64_t LIMIT = int64_t{1} << 31;  // magnitude of INT32_MIN
    while (is_white_space(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > LIMIT) magnitude = LIMIT;
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(magnitude < LIMIT ? magnitude : LIMIT - 1);
}

// ---------------------------------------------------------------------------
// Reading the file
// ---------------------------------------------------------------------------

constexpr int KEY_BUFFER_CHARS = 119;
constexpr int VALUE_BUFFER_CHARS = 3999;

char key_word[KEY_BUFFER_CHARS + 1];
char value_word[VALUE_BUFFER_CHARS + 1];

enum class WordResult {
    NONE,   // the file ended before a word began
    WHOLE,  // the word fitted its buffer and holds no NUL byte
    DAMAGED // longer than its buffer (kept truncated) or holding a NUL byte
};

// Skips white space and reads one word into `buffer` (room for `capacity`
// characters and the terminator).  The whole word is consumed whatever its
// length, so its tail can never pass for the next word.
WordResult read_word(FILE* file, char* buffer, int capacity) {
    int c = std::fgetc(file);
    while (c != EOF && is_white_space(c)) c = std::fgetc(file);
    buffer[0] = '\0';
    if (c == EOF) return WordResult::NONE;
    int length = 0;
    bool damaged = false;
    for (; c != EOF && !is_white_space(c); c = std::fgetc(file)) {
        if (c == '\0') damaged = true;
        if (length < capacity)
            buffer[length++] = static_cast<char>(c);
        else
            damaged = true;
    }
    buffer[length] = '\0';
    return damaged ? WordResult::DAMAGED : WordResult::WHOLE;
}

// One entry after its asterisk.  Returns false when the file ended before the
// entry was complete; such a fragment is ignored.
bool read_entry(FILE* file) {
    WordResult key = read_word(file, key_word, KEY_BUFFER_CHARS);
    if (key == WordResult::NONE) return false;
    if (read_word(file, value_word, VALUE_BUFFER_CHARS) == WordResult::NONE) return false;
    int index = key == WordResult::WHOLE ? find_key(key_word) : -1;
    if (index < 0) return true;  // not a key of ours: its value is skipped
    apply_setting(key_table[index].name, value_word);
    key_read[index] = true;
    value_word[0] = '\0';
    return true;
}

void read_entries(FILE* file) {
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        if (c == '*' && !read_entry(file)) return;
}

}  // namespace

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

void apply_setting(const char* key, const char* value_text) {
    if (key == nullptr || value_text == nullptr) return;  // not in the file: keep the built-in value
    int index = find_key(key);
    if (index < 0) return;
    const KeyEntry& entry = key_table[index];
    int32_t value = parse_value(value_text);
    if (entry.shatranj_forced && settings.variant_shatranj != 0) value = entry.shatranj_value;
    if (value < entry.minimum) value = entry.minimum;
    if (value > entry.maximum) value = entry.maximum;
    entry.handler(entry, value);
}

void read_configuration(const char* file_name) {
    for (bool& mark : key_read) mark = false;
    value_word[0] = '\0';
    FILE* file = std::fopen(file_name, "r");
    if (file == nullptr) {
        out("\nNo %s file found - setting internal default values.\n\n", file_name);
        return;
    }
    out("\n%s found. Loading values....   \n\n", file_name);
    read_entries(file);
    out_text("\ndone. \n\n");
    for (int index = 0; index < KEY_COUNT; ++index)
        if (!key_read[index]) apply_setting(key_table[index].name, nullptr);
    std::fclose(file);
}

bool configuration_key_range(int index, int32_t& minimum, int32_t& maximum) {
    if (index < 0 || index >= KEY_COUNT) return false;
    minimum = key_table[index].minimum;
    maximum = key_table[index].maximum;
    return true;
}

const char* configuration_key_name(int index) {
    return index >= 0 && index < KEY_COUNT ? key_table[index].name : nullptr;
}

bool configuration_key_was_read(int index) { return index >= 0 && index < KEY_COUNT && key_read[index]; }

}  // namespace korvane
