// Warnings about a position string.  The engine's loader never refuses a
// string: it skips what it cannot use and plays on with the rest, which is
// right for an engine fed by interfaces but hides typing slips from a
// developer counting moves.  This walk follows the loader step by step (the
// same 81-character board field, the same rank and file bookkeeping) and
// names what the loader would pass over.
#include "tools/korvane-dev/position_check.h"

#include <cstring>

#include "engine/board/board.h"
#include "engine/io/output.h"

namespace korvane_dev {

using namespace korvane;

namespace {

// As the loader: only the first 81 characters hold the board field.
constexpr int BOARD_FIELD_LIMIT = 81;
constexpr const char* PIECE_LETTERS = "PNHMBRSQKUpnhmbrsqku";
constexpr const char* SIDE_NAMES[2] = {"white", "black"};

struct BoardCount {
    int kings[2];
    int men[2][QUEEN + 1];  // by colour (0 white, 1 black) and piece code
};

int piece_code(char letter) {
    switch (letter) {
        case 'P': case 'p': return PAWN;
        case 'N': case 'H': case 'M': case 'n': case 'h': case 'm': return KNIGHT;
        case 'B': case 'b': return BISHOP;
        case 'R': case 'S': case 'r': case 's': return ROOK;
        case 'Q': case 'q': return QUEEN;
        default: return KING;
    }
}

bool is_piece_letter(char c) { return c != '\0' && std::strchr(PIECE_LETTERS, c) != nullptr; }

// A character as the user would recognise it: itself, or its code.
void warn_ignored_character(char c, int index) {
    if (c > ' ' && c < 127)
        out_error("korvane-dev: warning: character '%c' at %d is ignored\n", c, index + 1);
    else
        out_error("korvane-dev: warning: character code %d at %d is ignored\n", static_cast<unsigned char>(c),
                  index + 1);
}

void warn_long_rank(int rank, int squares) {
    out_error("korvane-dev: warning: rank %d describes %d squares; those beyond the h-file are dropped\n", rank,
              squares);
}

void count_man(BoardCount& count, char letter) {
    int colour = letter >= 'a' ? 1 : 0;
    int code = piece_code(letter);
    if (code == KING)
        ++count.kings[colour];
    else
        ++count.men[colour][code];
}

void warn_about_men(const BoardCount& count, int& warnings) {
    static const char* const names[QUEEN + 1] = {"", "", "pawns", "knights", "bishops", "rooks", "queens"};
    for (int colour = 0; colour < 2; ++colour) {
        if (count.kings[colour] == 0) {
            out_error("korvane-dev: warning: no %s king\n", SIDE_NAMES[colour]);
            ++warnings;
        } else if (count.kings[colour] > 1) {
            out_error("korvane-dev: warning: %d %s kings; the engine keeps only the last one read\n",
                      count.kings[colour], SIDE_NAMES[colour]);
            ++warnings;
        }
        for (int code = PAWN; code <= QUEEN; ++code) {
            if (count.men[colour][code] <= PIECE_LIST_LIMIT) continue;
            out_error("korvane-dev: warning: %d %s %s; the engine drops all after the first %d\n",
                      count.men[colour][code], SIDE_NAMES[colour], names[code], PIECE_LIST_LIMIT);
            ++warnings;
        }
    }
}

}  // namespace

int warn_about_position(const char* text) {
    int warnings = 0;
    BoardCount count{};
    int rank = 8;
    int file = 1;  // the file the next man goes to; past 8 the rank overflows
    bool rank_started = false;
    int index = 0;
    for (; index < BOARD_FIELD_LIMIT && text[index] != '\0' && rank >= 1; ++index) {
        char c = text[index];
        if (c == '/' || c == ' ') {
            if (!rank_started) continue;
            if (file > 9) {
                warn_long_rank(rank, file - 1);
                ++warnings;
            }
            --rank;
            file = 1;
            rank_started = false;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            rank_started = true;
        } else if (c == '0') {
            // Skipped without moving, as the loader does.
        } else if (!is_piece_letter(c)) {
            warn_ignored_character(c, index);
            ++warnings;
        } else {
            rank_started = true;
            if (file <= 8) count_man(count, c);
            ++file;
        }
    }
    if (rank >= 1) {
        if (rank_started && file > 9) {
            warn_long_rank(rank, file - 1);
            ++warnings;
        }
        if (text[index] != '\0')
            out_error("korvane-dev: warning: the board field ends after %d characters, in rank %d; the rest is "
                      "ignored and White is to move\n",
                      BOARD_FIELD_LIMIT, rank);
        else
            out_error("korvane-dev: warning: the text ends in rank %d; the ranks below are empty and White is to "
                      "move\n",
                      rank);
        ++warnings;
    } else if (text[index] != 'w' && text[index] != 'b') {
        if (text[index] == '\0')
            out_error("korvane-dev: warning: no side to move after rank 1; White is to move\n");
        else
            out_error("korvane-dev: warning: '%c' after rank 1 is no side letter (w or b); White is to move and "
                      "the rest is ignored\n",
                      text[index]);
        ++warnings;
    }
    warn_about_men(count, warnings);
    return warnings;
}

}  // namespace korvane_dev
