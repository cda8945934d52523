// Reading and writing times in seconds and in minutes.
#include "engine/time/time_text.h"

#include <cstdio>

namespace korvane {

namespace {

// Whole numbers stop growing here: a time of more than thirty thousand
// years means "as much as there is", and the millisecond sums stay far from
// the 64-bit limit.
constexpr int64_t WHOLE_LIMIT = 1000000000000LL;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int64_t read_whole(const char*& text) {
    int64_t value = 0;
    for (; is_digit(*text); ++text)
        if (value < WHOLE_LIMIT) value = value * 10 + (*text - '0');
    return value;
}

// The digits after a decimal point, as thousandths (rounded half up).
int64_t read_thousandths(const char*& text) {
    int64_t value = 0;
    int64_t scale = 100;
    bool round_up = false;
    for (int place = 0; is_digit(*text); ++text, ++place) {
        if (place < 3) {
            value += (*text - '0') * scale;
            scale /= 10;
        } else if (place == 3) {
            round_up = *text >= '5';
        }
    }
    return value + (round_up ? 1 : 0);
}

// "[sign]" and whether the number that follows is negative.
bool read_sign(const char*& text) {
    if (*text != '+' && *text != '-') return false;
    return *text++ == '-';
}

// A fraction ".fff" when one follows, in thousandths of the unit.
int64_t fraction_after(const char*& text) {
    if (*text != '.') return 0;
    ++text;
    return read_thousandths(text);
}

}  // namespace

bool read_seconds_text(const char*& text, int64_t& ms) {
    const char* p = text;
    const bool negative = read_sign(p);
    const bool fraction_only = *p == '.' && is_digit(p[1]);
    if (!is_digit(*p) && !fraction_only) return false;
    int64_t value = read_whole(p) * 1000;
    value += fraction_after(p);
    ms = negative ? -value : value;
    text = p;
    return true;
}

bool read_minutes_text(const char*& text, int64_t& ms) {
    const char* p = text;
    const bool negative = read_sign(p);
    if (!is_digit(*p)) return false;
    int64_t value = read_whole(p) * 60000;
    if (*p == ':') {
        ++p;
        int64_t seconds = 0;
        const char* after_colon = p;
        if (read_seconds_text(after_colon, seconds) && seconds >= 0) {
            value += seconds;
            p = after_colon;
        }
    } else if (*p == '.') {
        value += fraction_after(p) * 60;
    }
    ms = negative ? -value : value;
    text = p;
    return true;
}

namespace {

// ".fff" without trailing zeros for a fraction of 1..999 thousandths.
void fraction_text(int thousandths, char* text) {
    int digits = 3;
    while (thousandths % 10 == 0) {
        thousandths /= 10;
        --digits;
    }
    std::snprintf(text, 8, ".%0*d", digits, thousandths);
}

}  // namespace

void seconds_text(int64_t ms, char* text) {
    const char* sign = ms < 0 ? "-" : "";
    const int64_t magnitude = ms < 0 ? -ms : ms;
    char fraction[8] = "";
    if (magnitude % 1000 != 0) fraction_text(static_cast<int>(magnitude % 1000), fraction);
    std::snprintf(text, TIME_TEXT_SIZE, "%s%lld%s", sign, static_cast<long long>(magnitude / 1000), fraction);
}

void minutes_text(int64_t ms, char* text) {
    const char* sign = ms < 0 ? "-" : "";
    const int64_t magnitude = ms < 0 ? -ms : ms;
    const long long minutes = static_cast<long long>(magnitude / 60000);
    const int64_t rest = magnitude % 60000;
    if (rest == 0) {
        std::snprintf(text, TIME_TEXT_SIZE, "%s%lld", sign, minutes);
        return;
    }
    char fraction[8] = "";
    if (rest % 1000 != 0) fraction_text(static_cast<int>(rest % 1000), fraction);
    std::snprintf(text, TIME_TEXT_SIZE, "%s%lld:%02d%s", sign, minutes, static_cast<int>(rest / 1000), fraction);
}

}  // namespace korvane
