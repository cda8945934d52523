// Times as people and interfaces write them: seconds with a decimal
// fraction ("0.1", "2.5") and minutes with seconds ("0:10", "1:30", "40").
// The level kinds hold their times in milliseconds; these routines read and
// write those numbers.
#pragma once

#include <cstdint>

namespace korvane {

// Reads "[sign]S[.fff]" at `text` as seconds into `ms` (rounded to the
// millisecond; digits beyond the third decimal are read and dropped).  On
// success `text` points past the number.  False (nothing changed) when no
// digit stands there.
bool read_seconds_text(const char*& text, int64_t& ms);
// Reads "[sign]M", "[sign]M:SS[.fff]" or "[sign]M.fff" at `text` as minutes
// into `ms`.  A number of minutes with a ':' but no seconds after it counts
// as whole minutes.  False (nothing changed) when no digit stands there.
bool read_minutes_text(const char*& text, int64_t& ms);

// Room for any text of the two writers below.
constexpr int TIME_TEXT_SIZE = 32;
// Seconds: "%d" for whole seconds, otherwise the shortest decimal ("2.5",
// "0.03").
void seconds_text(int64_t ms, char* text);
// Minutes: "%d" for whole minutes, otherwise "M:SS" with the fraction of a
// second when there is one ("0:10", "1:30", "0:01.5").
void minutes_text(int64_t ms, char* text);

}  // namespace korvane
