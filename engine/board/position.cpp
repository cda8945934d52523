// Position model: loading position strings, keys, the game history and
// committing played moves.
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/keys.h"
#include "engine/board/lines.h"
#include "engine/board/men_sets.h"
#include "engine/board/random.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"

namespace korvane {

Position position;
Game game;

const char* const ORTHODOX_START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w";
const char* const SHATRANJ_START = "rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR/w";
const char* const KNIGHTMATE_START = "rmbqubmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQUBMR/w";
const char* const NIGHTRIDER_START = "rhbqkbhr/pppppppp/8/8/8/8/PPPPPPPP/RHBQKBHR/w";

const char* start_position_of_variant() {
    if (settings.variant_shatranj) return SHATRANJ_START;
    if (settings.variant_knightmate) return KNIGHTMATE_START;
    if (settings.variant_nightrider) return NIGHTRIDER_START;
    return ORTHODOX_START;
}

namespace {

constexpr int8_t black_home_rank[8] = {-ROOK, -KNIGHT, -BISHOP, -QUEEN,
                                       -KING, -BISHOP, -KNIGHT, -ROOK};

bool back_rank_is_shuffled() {
    return variant_number == FISCHERANDOM || variant_number == NOCASTLE ||
           variant_number == WILDCASTLE;
}

// Only the first 81 characters of a string hold its board field.
constexpr int BOARD_FIELD_LIMIT = 81;

// The program-start position: an empty board and empty piece lists.
constexpr Position FRESH_POSITION{};

// Piece code of a letter of the board field, 0 for any other character.
int piece_code_of_letter(char letter) {
    switch (letter) {
        case 'P': return PAWN;
        case 'N': case 'H': case 'M': return KNIGHT;
        case 'B': return BISHOP;
        case 'R': case 'S': return ROOK;
        case 'Q': return QUEEN;
        case 'K': case 'U': return KING;
        case 'p': return -PAWN;
        case 'n': case 'h': case 'm': return -KNIGHT;
        case 'b': return -BISHOP;
        case 'r': case 's': return -ROOK;
        case 'q': return -QUEEN;
        case 'k': case 'u': return -KING;
        default: return 0;
    }
}

void clear_board() { position.mailbox = FRESH_POSITION.mailbox; }

void clear_piece_lists() {
    std::memcpy(position.piece_list, FRESH_POSITION.piece_list, sizeof position.piece_list);
}

// An S or s on its corner is a rook that has lost its castling right.
void remove_right_of_marked_rook(char letter, int square) {
    PlyState& state = position.ply_state[0];
    if (letter == 'S' && square == SQUARE_A1) state.castle_white_long = 0;
    if (letter == 'S' && square == SQUARE_H1) state.castle_white_short = 0;
    if (letter == 's' && square == SQUARE_A8) state.castle_black_long = 0;
    if (letter == 's' && square == SQUARE_H8) state.castle_black_short = 0;
}

// The board field, ranks 8 down to 1.  Returns the index just past the
// separator that closed rank 1 (where the side letter stands), or the index
// where the field ran out when it ended early.
//
// Characters that are no piece letter, digit, '/' or ' ' are ignored; squares
// beyond the h-file are dropped (a rank never spills into the next one).
int parse_board_field(const char* text) {
    int rank = 8;
    int file = 1;
    bool rank_started = false;
    int index = 0;
    for (; index < BOARD_FIELD_LIMIT && text[index] != '\0' && rank >= 1; ++index) {
        char c = text[index];
        if (c == '/' || c == ' ') {
            if (rank_started) {
                --rank;
                file = 1;
                rank_started = false;
            }
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
            rank_started = true;
            continue;
        }
        int code = piece_code_of_letter(c);
        if (code == 0) continue;
        rank_started = true;
        if (file <= 8) {
            int square = square_of(file, rank);
            board[square] = static_cast<int8_t>(code);
            remove_right_of_marked_rook(c, square);
        }
        ++file;
    }
    return index;
}

// Castling rights survive a load only with king and rook on their home
// squares; none is ever granted here.
void remove_impossible_castling_rights() {
    if (variant_number == FISCHERANDOM) return;
    PlyState& state = position.ply_state[0];
    bool black_king_home = board[SQUARE_E8] == -KING;
    bool white_king_home = board[SQUARE_E1] == KING;
    if (!(board[SQUARE_A8] == -ROOK && black_king_home)) state.castle_black_long = 0;
    if (!(board[SQUARE_H8] == -ROOK && black_king_home)) state.castle_black_short = 0;
    if (!(board[SQUARE_A1] == ROOK && white_king_home)) state.castle_white_long = 0;
    if (!(board[SQUARE_H1] == ROOK && white_king_home)) state.castle_white_short = 0;
}

// Squares in increasing order: material, king squares and
// piece lists (so every list is in square order).  A list that is already
// full drops the extra man from the board as well, so board and lists agree.
void index_pieces() {
    position.white_material[0] = 0;
    position.black_material[0] = 0;
    for (int square = 21; square <= 98; ++square) {
        int code = board[square];
        if (code >= -1 && code <= 1) continue;
        if (code == KING || code == -KING) {
            (code > 0 ? position.white_king_square : position.black_king_square) = static_cast<int8_t>(square);
        } else {
            PieceList& list = *list_for_code(code);
            if (list.count >= PIECE_LIST_LIMIT) {
                board[square] = EMPTY;
                continue;
            }
            list_add(list, square);
        }
        if (code > 0)
            position.white_material[0] += piece_value[code];
        else
            position.black_material[0] += piece_value[-code];
    }
}

// Square of a file character followed by a rank digit 1..8, or 0 when the
// file character is no file letter.
int solution_square(char file_char, char rank_char) {
    int file = file_char - 96;
    if (file < 1 || file > 8) return 0;
    return file + 10 * (rank_char - '0') + 10;
}

// The optional solution move after the side letter, e.g. "Nf7-h6+!".
void read_solution_move(int side_index) {
    if (side_index >= BOARD_FIELD_LIMIT) {
        game.solution_mark = '!';
        game.solution_from = 0;
        game.solution_to = 0;
        return;
    }
    int found = 0;
    int squares[2] = {0, 0};
    bool avoid = false;
    for (int i = side_index; i < BOARD_FIELD_LIMIT && position.position_text[i] != '\0'; ++i) {
        char c = position.position_text[i];
        if (c == '\n') break;
        if (c == ' ' && found == 2) break;
        if (c == '?') avoid = true;
        if (c >= '1' && c <= '8' && i > 0 && found < 2)
            squares[found++] = solution_square(position.position_text[i - 1], c);
    }
    game.solution_from = static_cast<int8_t>(squares[0]);
    game.solution_to = static_cast<int8_t>(squares[1]);
    game.solution_mark = avoid ? '?' : '!';
}

void store_root_keys() {
    uint32_t a = 0, b = 0;
    compute_keys(a, b);
    position.ply_state[0].key_a = a;
    position.ply_state[0].key_b = b;
    position.current_key_a = a;
    position.current_key_b = b;
}

void reset_root_ply() {
    position.current_ply = 0;
    position.parent_ply = -1;
}

}  // namespace

int32_t count_home_pieces() {
    int32_t count = 0;
    for (int file = 0; file < 8; ++file) {
        const int8_t man = board[SQUARE_A8 + file];
        if (back_rank_is_shuffled()) {
            if (man <= -KNIGHT && man >= -QUEEN) ++count;
        } else if (man == black_home_rank[file]) {
            ++count;
        }
    }
    return count;
}

PieceList* list_for_code(int code) {
    switch (code) {
        case QUEEN: return &position.piece_list[WHITE_QUEENS];
        case ROOK: return &position.piece_list[WHITE_ROOKS];
        case BISHOP: return &position.piece_list[WHITE_BISHOPS];
        case KNIGHT: return &position.piece_list[WHITE_KNIGHTS];
        case PAWN: return &position.piece_list[WHITE_PAWNS];
        case -QUEEN: return &position.piece_list[BLACK_QUEENS];
        case -ROOK: return &position.piece_list[BLACK_ROOKS];
        case -BISHOP: return &position.piece_list[BLACK_BISHOPS];
        case -KNIGHT: return &position.piece_list[BLACK_KNIGHTS];
        case -PAWN: return &position.piece_list[BLACK_PAWNS];
        default: return nullptr;
    }
}

void list_add(PieceList& list, int square) {
    // The last slot always stays 0, so a list is always ended by a 0.
    if (list.count >= PIECE_LIST_ROOM - 1) return;
    list.squares[list.count++] = static_cast<int8_t>(square);
}

void list_remove(PieceList& list, int square) {
    for (int i = 0; i < list.count; ++i) {
        if (list.squares[i] != square) continue;
        --list.count;
        list.squares[i] = list.squares[list.count];
        list.squares[list.count] = 0;
        return;
    }
}

void list_replace(PieceList& list, int from, int to) {
    for (int i = 0; i < list.count; ++i) {
        if (list.squares[i] == from) {
            list.squares[i] = static_cast<int8_t>(to);
            return;
        }
    }
}

void set_position_text(const char* text) {
    std::strncpy(position.position_text, text, POSITION_TEXT_SIZE - 1);
    position.position_text[POSITION_TEXT_SIZE - 1] = '\0';
}

void compute_keys(uint32_t& key_a, uint32_t& key_b) {
    uint32_t a = 0, b = 0;
    for (int square = 21; square <= 98; ++square) {
        int code = board[square];
        if (code == EMPTY || code == EDGE) continue;
        int entry = square * 12 + key_piece_index(code);
        a ^= key_table_a[entry];
        b ^= key_table_b[entry];
    }
    if (position.side_to_move == BLACK) {
        a ^= key_table_a[0];
        b ^= key_table_b[0];
    }
    if (position.ply_state[position.current_ply].ep_square != 0) {
        a ^= key_table_a[1];
        b ^= key_table_b[1];
    }
    key_a = a;
    key_b = b;
}

void load_position() {
    position.position_text[POSITION_TEXT_SIZE - 1] = '\0';
    std::memcpy(position.last_position_text, position.position_text, POSITION_TEXT_SIZE);
    // A suite run with a trace records each position it sets up.
    if (trace_file_depth > 0) trace_printf("%s ", position.position_text);
    clear_board();
    clear_piece_lists();
    position.white_king_square = 0;
    position.black_king_square = 0;
    PlyState& state = position.ply_state[0];
    state.ep_square = 0;
    state.fifty_move_clock = 0;
    state.null_move = 0;
    game.halfmoves_played = 0;

    int side_index = parse_board_field(position.position_text);
    position.side_to_move = position.position_text[side_index] == 'b' ? BLACK : WHITE;
    game.engine_side = position.side_to_move;
    remove_impossible_castling_rights();
    index_pieces();
    refresh_men_sets();
    if (!session.xboard_mode) read_solution_move(side_index);

    reset_root_ply();
    // The keys are those of ply 0 whatever ply the search stood at.
    store_root_keys();
    game.history_key_a[0] = position.ply_state[0].key_a;
    game.history_key_b[0] = position.ply_state[0].key_b;
    game.history_last = 0;
    game.move_start = read_clock();
}

void reset_root() {
    reset_root_ply();
    store_root_keys();
}

void append_history() {
    if (game.history_last >= HISTORY_SIZE - 1) {
        std::memmove(game.history_key_a, game.history_key_a + 1, (HISTORY_SIZE - 1) * sizeof game.history_key_a[0]);
        std::memmove(game.history_key_b, game.history_key_b + 1, (HISTORY_SIZE - 1) * sizeof game.history_key_b[0]);
        game.history_last = HISTORY_SIZE - 2;
    }
    ++game.history_last;
    game.history_key_a[game.history_last] = position.ply_state[0].key_a;
    game.history_key_b[game.history_last] = position.ply_state[0].key_b;
}

void commit_move() {
    double seed = read_clock() + 2 * game.white_time_used + 3 * game.black_time_used + 100 * speed_test_time;
    random_seed = static_cast<int32_t>(seed);
    position.ply_state[0] = position.ply_state[1];
    position.current_ply = 0;
    position.parent_ply = -1;
    ++game.halfmoves_played;
    uint32_t a = 0, b = 0;
    compute_keys(a, b);
    if (a != position.ply_state[0].key_a || b != position.ply_state[0].key_b) {
        happens[2] = '2';
        position.ply_state[0].key_a = a;
        position.ply_state[0].key_b = b;
    }
    position.current_key_a = position.ply_state[0].key_a;
    position.current_key_b = position.ply_state[0].key_b;
    append_history();
    position.white_material[0] = position.white_material[1];
    position.black_material[0] = position.black_material[1];
}

void reset_board_state() {
    position = Position{};
    men_sets = BoardSets{};
    game = Game{};
}

}  // namespace korvane
