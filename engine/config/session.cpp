#include "engine/config/session.h"

namespace korvane {

Session session;

}  // namespace korvane
