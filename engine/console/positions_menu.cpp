// Key '3' of the main menu: the built-in test positions, each with a caption
// telling what the engine should find and with which depths (the triple is
// brute-force, selective and check-search depth, as in the "(x,x,x)" line of
// the main menu), and a position typed in by the user.  Choosing one only
// sets it up; key '2' of the main menu then computes it and the verdict says
// whether the stored solution was found.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/console/console.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/io/output.h"

namespace korvane {

// The strings are used exactly as they stand: the blanks after "/w" and the
// trailing blanks belong to them.  Row A carries no solution move.
const BuiltInPosition built_in_positions[BUILT_IN_POSITION_COUNT] = {
    {'2', "\n 2  The matesearch finds g4+!! in a few seconds. (1,0,0)",
     "q7/1p2pppb/7p/1P5k/4PP1b/2P3PP/1N1N3K/6B1/w g3-g4+!"},
    {'3', "\n 3  Mate in 3 - 1.Nh6++ (4,4,0)",
     "3B1rk1/1B2bNpp/1pP2p2/pp5n/5n1r/RQP3Pq/R4P1P/6K1/w Nf7-h6+!"},
    {'4', "\n 4  1.b7. quiet deep move: 4.Kb6! (4,6,0). Mate in 5 moves.",
     "k1b5/P1P5/PPpP4/2K5/8/8/2p5/8/w  b6-b7+!"},
    {'5', "\n 5  Mate in 12!! - in one second by the matesearch.",
     "3nn3/2p2p1k/1p1pp1p1/p2B3p/r2B2N1/4P2N/3PKPP1/6q1/w  Nh3-g5+!"},
    {'6', "\n 6  Mate in 2 moves by 1.Bb1!  (4,4,0)",
     "Q7/8/8/8/4B3/2K5/b7/k7/w  Be4-b1!"},
    {'7', "\n 7  Mate in 4 moves by 1.Rb6! (6,2,0)",
     "1R6/2p5/p1K5/k7/8/1P6/2P5/8/w Rb8-b6!"},
    {'8', "\n 8  Colditz-test 30: 1.Bxe5! (2,6,0)",
     "Q7/p4rkp/3q4/2p1p1N1/P1P5/8/7B/7K/w Bh2xe5!"},
    {'9', "\n 9  P. Vasko <> Brisek.  1.Bh4! (6,4,0) - yet too hard...",
     "1r3kr1/1bR1bp2/p3p3/3pP3/Rn4p1/6B1/1P2BPP1/3N2K1/w Bg3-h4!"},
    {'A', "\n A  Mate in 6 by 1.Kc2+ (discovered check...) (2,10,0)",
     "3r2bk/5p1p/4p3/8/1PP5/1PK4r/1Q6/B3b3/w"},
    {'B', "\n B  Kf6! (6,4,0) threat to a piece should extend the search",
     "8/6n1/2p4p/R1P1K3/2P5/4P3/P6P/r5k1/w Ke5-f6!"},
    {'C', "\n C  Rg7+! - draw by repetition",
     "8/4bK1k/npp4p/3p4/4p3/5nR1/8/8/w Rg3-g7+!"},
    {'D', "\n D  1. Qf1+# (6!,8!,0) - when is the mate in 7 seen?",
     "8/8/p5q1/1p6/1P6/5K2/5Q1p/7k/w Qf2-f1+!"},
    {'F', "\n F  Rd6 stalemate",
     "K2R4/8/k6q/8/8/8/8/8/w Rd8-d6! "},
    {'G', "\n G  -,Rd6 stalemate",
     "k2r4/8/K6Q/8/8/8/8/8/b Rd8-d6! "},
    {'H', "\n H  -,Qc6 with mate",
     "K2R4/8/k6q/8/8/8/8/8/b Qh6-c6! "},
    {'I', "\n I  Qc6 with mate",
     "k2r4/8/K6Q/8/8/8/8/8/w Qh6-c6! "},
    {'J', "\n J  Rh8+! mate in 6",
     "r3rbk1/ppq2pp1/2p3P1/8/2n3P1/2N5/PPP2P2/1KQR3R/w Rh1-h8!"},
    {'K', "\n K  Re8+! (2,2,0) checksearch/matesearch finds this",
     "7k/n7/8/8/4Rp2/8/8/7K/w Re4-e8+!"},
    {'L', "\n L  Rxf4! (2,2,0) checksearch/matesearch test...",
     "7k/n6r/8/8/4Rp2/8/8/6KN/w Re4xf4+!"},
    {'M', "\n M  Position: 1.d7 mate in 2",
     "k7/8/1K1P4/8/8/8/8/8/w d6-d7!"},
    {'N', "\n N  Position: 1.d6 mate in 3",
     "k7/8/1K6/3P4/8/8/8/8/w d5-d6!"},
};

namespace {

// The typed-in entry stands between rows D and F.
constexpr char TYPED_POSITION_KEY = 'E';
constexpr char ROW_BEFORE_TYPED_ENTRY = 'D';

void show_positions_menu() {
    out("\n\n");
    out("\n 1  Quit");
    for (const BuiltInPosition& row : built_in_positions) {
        out("%s", row.caption);
        if (row.key == ROW_BEFORE_TYPED_ENTRY) out("\n E  Type or copy/paste in a position");
    }
    out("\n X  Back to the main menu");
    out("\n\n? ");
}

const BuiltInPosition* row_of_key(int key) {
    for (const BuiltInPosition& row : built_in_positions)
        if (row.key == key) return &row;
    return nullptr;
}

void load_built_in(const BuiltInPosition& row) {
    set_position_text(row.position);
    load_position();
    print_board();
    position_loaded_message();
}

int count_on_board(int code) {
    int count = 0;
    for (int square = 21; square <= 98; ++square)
        if (board[square] == code) ++count;
    return count;
}

bool pawn_on_last_ranks() {
    for (int file = 1; file <= 8; ++file) {
        int8_t first = board[square_of(file, 1)], last = board[square_of(file, 8)];
        if (first == PAWN || first == -PAWN || last == PAWN || last == -PAWN) return true;
    }
    return false;
}

// The typed position replaces the game position only when the engine can
// search it; otherwise the position of the last load comes back.
void load_typed_position() {
    char previous[POSITION_TEXT_SIZE];
    std::memcpy(previous, position.last_position_text, sizeof previous);
    load_position();
    if (position_is_playable()) {
        print_board();
        position_loaded_message();
        return;
    }
    out("\n This is no position the engine can play: each side needs one king,");
    out("\n no pawn may stand on the first or last rank, and the side not to move");
    out("\n may not be in check.  The previous position is kept.\n");
    set_position_text(previous);
    load_position();
    press_any_key();
}

void ask_typed_position() {
    out("\n Type or copy/paste in a position - be careful!");
    out("\n [example:] the startposition look like this");
    out("\n  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w\n? ");
    if (!console_read_word()) return;
    load_typed_position();
}

}  // namespace

bool position_is_playable() {
    if (count_on_board(KING) != 1 || count_on_board(-KING) != 1) return false;
    if (pawn_on_last_ranks()) return false;
    // The side that has just moved must not have left its king en prise:
    // the node maps say whether the side to move could take it.
    build_node_maps();
    bool king_en_prise = check.king_capture_flag != 0;
    reset_root();
    return !king_en_prise;
}

void positions_menu() {
    console_input_ended = 0;
    for (;;) {
        show_positions_menu();
        int key = console_read_key();
        if (key < 0 || console_input_ended) return;
        key = std::toupper(key);
        if (key == '1') std::exit(0);
        if (key == 'X') return;
        if (key == TYPED_POSITION_KEY) {
            ask_typed_position();
        } else if (const BuiltInPosition* row = row_of_key(key)) {
            load_built_in(*row);
        }
        if (console_input_ended) return;
    }
}

}  // namespace korvane
