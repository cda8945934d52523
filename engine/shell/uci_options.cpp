// The UCI options: the variant, the table, the move overhead and a few
// settings of korvane.ini that a player tunes, under the names UCI users
// know.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"
#include "engine/shell/uci_state.h"

namespace korvane {

namespace {

// The name orthodox chess goes by, and the names interfaces use for it and
// for Fischer random chess.
constexpr const char* ORTHODOX_NAME = "normal";
struct VariantAlias {
    const char* alias;
    const char* name;
};
constexpr VariantAlias VARIANT_ALIASES[] = {
    {"chess", ORTHODOX_NAME}, {"standard", ORTHODOX_NAME}, {"chess960", "fischerandom"},
    {"fischerrandom", "fischerandom"}, {"frc", "fischerandom"},
};

enum class OptionKind { SPIN, BUTTON, COMBO };

struct UciOption {
    const char* name;
    OptionKind kind;
    int32_t* setting;  // a spin's setting
    int32_t minimum;
    int32_t maximum;
};

// Spin ranges: the move overhead as korvane.ini takes it, the mate search
// as its key, the weights from off to six times their built-in values.
constexpr int32_t OVERHEAD_MAXIMUM = 10000;
constexpr int32_t MATE_SEARCH_MAXIMUM = 1000;
constexpr int32_t WEIGHT_MAXIMUM = 100;

const UciOption OPTIONS[] = {
    {"UCI_Variant", OptionKind::COMBO, nullptr, 0, 0},
    {"Clear Hash", OptionKind::BUTTON, nullptr, 0, 0},
    {"Move Overhead", OptionKind::SPIN, &settings.move_overhead, 0, OVERHEAD_MAXIMUM},
    {"Mate Search", OptionKind::SPIN, &settings.mate_search_depth, 0, MATE_SEARCH_MAXIMUM},
    {"Opening Randomness", OptionKind::SPIN, &settings.open_random_moves_weight, 0, WEIGHT_MAXIMUM},
    {"Mobility", OptionKind::SPIN, &settings.mobility_weight, 0, WEIGHT_MAXIMUM},
    {"King Safety", OptionKind::SPIN, &settings.king_safety_weight, 0, WEIGHT_MAXIMUM},
    {"Pawn Structure", OptionKind::SPIN, &settings.pawn_structure_weight, 0, WEIGHT_MAXIMUM},
};

bool same_text(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A spin's range always holds the value korvane.ini gave it.
int32_t spin_minimum(const UciOption& option) {
    return *option.setting < option.minimum ? *option.setting : option.minimum;
}
int32_t spin_maximum(const UciOption& option) {
    return *option.setting > option.maximum ? *option.setting : option.maximum;
}

// The variant in force: the first switched-on flag, as a new game sees it;
// -1 for orthodox chess.
int current_variant() {
    for (int i = 0; i < variant_count(); ++i)
        if (*variant_flag(i) != 0) return i;
    return -1;
}

const char* current_variant_name() {
    const int index = current_variant();
    return index < 0 ? ORTHODOX_NAME : variant_name(index);
}

// The variant of `name` (-1 for orthodox chess); false for none.
bool find_variant(std::string name, int& index) {
    for (const VariantAlias& alias : VARIANT_ALIASES)
        if (same_text(name, alias.alias)) name = alias.name;
    if (same_text(name, ORTHODOX_NAME)) {
        index = -1;
        return true;
    }
    for (int i = 0; i < variant_count(); ++i) {
        if (!same_text(name, variant_name(i))) continue;
        index = i;
        return true;
    }
    return false;
}

// Plays the variant from now on, as if korvane.ini had chosen it: the
// orthodox tables and configured piece values first, then the variant's
// set-up, and a new game from its start position.
void play_variant(int index) {
    for (int i = 0; i < variant_count(); ++i) *variant_flag(i) = 0;
    if (index >= 0) *variant_flag(index) = 1;
    reset_piece_tables();
    copy_configured_piece_values();
    double_king_value = 2 * piece_value[KING];
    variant_selected = index >= 0 ? 1 : 0;
    select_variant();
    uci_new_game();
}

void print_option(const UciOption& option) {
    switch (option.kind) {
        case OptionKind::SPIN:
            protocol_out("option name %s type spin default %d min %d max %d\n", option.name, *option.setting,
                         spin_minimum(option), spin_maximum(option));
            return;
        case OptionKind::BUTTON:
            protocol_out("option name %s type button\n", option.name);
            return;
        case OptionKind::COMBO:
            protocol_out("option name %s type combo default %s var %s", option.name, current_variant_name(),
                         ORTHODOX_NAME);
            for (int i = 0; i < variant_count(); ++i) protocol_out(" var %s", variant_name(i));
            protocol_out("\n");
            return;
    }
}

void set_spin(const UciOption& option, const std::string& value) {
    const char* text = value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (value.empty() || end == text || *end != '\0' || errno == ERANGE) {
        uci_info_string("%s takes a whole number, not '%.60s'", option.name, text);
        return;
    }
    if (number < spin_minimum(option) || number > spin_maximum(option)) {
        uci_info_string("%lld is out of range for %s (%d to %d); it stays %d", number, option.name,
                        spin_minimum(option), spin_maximum(option), *option.setting);
        return;
    }
    *option.setting = static_cast<int32_t>(number);
}

void set_variant(const std::string& value) {
    int index = 0;
    if (!find_variant(value, index)) {
        uci_info_string("unknown variant '%.60s'; %s stays", value.c_str(), current_variant_name());
        return;
    }
    play_variant(index);
}

void set_option(const UciOption& option, const std::string& value) {
    switch (option.kind) {
        case OptionKind::SPIN:
            set_spin(option, value);
            return;
        case OptionKind::BUTTON:
            clear_hash_table();
            return;
        case OptionKind::COMBO:
            set_variant(value);
            return;
    }
}

// The words of `text` from `from` up to the word `stop` (or the end), joined
// with single blanks; `text` is left at `stop` (or the end).
std::string words_until(const char*& text, const char* stop) {
    std::string words;
    for (;;) {
        while (*text == ' ' || *text == '\t' || *text == '\r') ++text;
        if (*text == '\0') return words;
        const char* end = text;
        while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r') ++end;
        std::string word(text, static_cast<size_t>(end - text));
        if (stop != nullptr && word == stop) return words;
        if (!words.empty()) words += ' ';
        words += word;
        text = end;
    }
}

}  // namespace

void print_uci_options() {
    for (const UciOption& option : OPTIONS) print_option(option);
}

// setoption name <id> [value <x>]: names are matched without regard to
// case, as the protocol asks; the value is the rest of the line.
void setoption_command(const char* arguments) {
    const char* p = arguments;
    const std::string first = words_until(p, "name");
    if (*p == '\0') {
        uci_info_string("setoption needs: name <option> [value <value>]");
        return;
    }
    p += 4;  // "name"
    const std::string name = words_until(p, "value");
    std::string value;
    if (*p != '\0') {
        p += 5;  // "value"
        value = words_until(p, nullptr);
    }
    for (const UciOption& option : OPTIONS) {
        if (!same_text(name, option.name)) continue;
        set_option(option, value);
        return;
    }
    uci_info_string("unknown option '%.60s'", name.c_str());
}

bool uci_fischer_castling() { return variant_number == FISCHERANDOM; }

}  // namespace korvane
