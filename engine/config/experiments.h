// The experiment switches.  Two settings double as switches of numbered
// experiments: magic_number (1 by default) selects one experiment at a time,
// and bishop_pair, otherwise the weight of the bishop pair, switches one at
// four values that no sensible weight takes.  Each experiment has its name
// here, and the code asks for it by name: experiment(Experiment::NO_NULL_MOVE),
// never magic_number == 7.
#pragma once

#include <cstdint>

#include "engine/config/settings.h"

namespace korvane {

enum class Experiment : int32_t {
    STATISTICS = 1,              // table statistics and evaluation terms in the reports
    MATERIAL_ONLY = 2,           // stand-pat subtrees are evaluated by material alone
    NO_CUT_IN_ITERATION_1 = 3,   // no root cut-offs in iteration 1
    LAZY_PAWN_TERM = 4,          // the pawn term is skipped when it cannot reach the parent's bound
    KEEP_BOARD = 5,              // analysis and the menus keep the board instead of reloading the position
    NO_NULL_MOVE = 7,            // the null move is never tried
    KEEP_SELECTIVE_DEPTH = 8,    // a time level keeps the configured selective depth
    EVALUATION_CACHE = 9,        // a second evaluation of a node returns the first one's value
    NO_TABLE_MOVE_FIRST = 10,    // the table move gets no top prevalue
    NO_PREVALUE_FILTER = 11,     // stand-pat nodes keep their poor moves
    NO_RULER = 13,               // analysis lines without the ruler
    PAWN_THREAT_CHECKS = 14,     // the selective filter keeps pawn moves that attack a piece
    ROOT_REVALUE = 21,           // root moves without a horizon stand-pat are re-valued
    CLEAR_TABLE = 22,            // the table is cleared before each engine move
    CUT_VALUE = 23,              // a stand-pat value replaces the node value at a cut
    CUT_SUBSTITUTE = 25,         // known values take the stand-pat substitute
    PAWN_DRAWS_OFF = 26,         // the king-in-front-of-pawn draws are not scored
    COMPLETION_MARK = 32,        // finished nodes mark their table entry final
    RECAPTURE_VALUE = 33,        // a side behind in material may stand pat
    KEEP_BEST = 34,              // stand-pat does not set the node's best value
    EXCHANGE_DUMP = 44,          // the suite runner dumps every man's static exchange
};

// The setting's value that switches an experiment on.
constexpr int32_t number_of(Experiment e) { return static_cast<int32_t>(e); }

inline bool experiment(Experiment e) { return settings.magic_number == number_of(e); }

// Ranges of magic_number that tune move ordering instead of switching an
// experiment: the setting's value less the range's first value is the
// weight (or, for the killers and the recapture, enters the bonus).
struct TuningRange {
    int32_t first;
    int32_t last;
    bool holds(int32_t value) const { return value >= first && value <= last; }
};
constexpr TuningRange KILLER_BONUS_TUNING = {200, 249};       // both killer bonuses
constexpr TuningRange SECOND_KILLER_TUNING = {250, 299};      // the second killer's bonus
constexpr TuningRange RECAPTURE_TUNING = {300, 349};          // the recapture bonus
constexpr TuningRange CENTRE_WEIGHT_TUNING = {400, 419};      // centralisation, in sevenths
constexpr TuningRange PAWN_THREAT_WEIGHT_TUNING = {420, 439}; // threats by pawns, in sevenths
constexpr TuningRange CAPTURE_WEIGHT_TUNING = {440, 459};     // the captured man's code, in sevenths
// Above this, self-play goes on after a move that ran out of time.
constexpr int32_t SELF_PLAY_IGNORES_TIME_OUT = 999;

enum class BishopPairSwitch : int32_t {
    NO_EXPECTED_LINE = 38,  // no expected line after a move
    NO_TABLE_HIT = 39,      // table hits never end a node
    ZERO_ORDER = 41,        // every prevalue is 0
    NO_NULL_MOVE = 42,      // the null move is never tried
};

inline bool bishop_pair_switch(BishopPairSwitch s) { return settings.bishop_pair == static_cast<int32_t>(s); }

}  // namespace korvane
