// The settings object.  Its built-in values are the member initialisers of
// Settings (settings.h); korvane.ini and the console menus change them, and
// reset_settings() brings them back by assigning a fresh object.
#include "engine/config/settings.h"

namespace korvane {

Settings settings;
int32_t variant_selected = 0;

void reset_settings() { settings = Settings{}; }

}  // namespace korvane
