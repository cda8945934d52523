// Warnings about a position string before korvane-dev loads it.
#pragma once

namespace korvane_dev {

// Reads `text` as the engine's loader does and writes one warning line to
// standard error for each thing the loader passes over in silence:
// characters it ignores, squares beyond the h-file, a board field cut short
// or too long, a side letter other than w or b (which is where a ninth rank
// ends up), men beyond the 11 a piece list holds, and a side with no king
// or more than one.  Changes nothing; returns the number of warnings.
int warn_about_position(const char* text);

}  // namespace korvane_dev
