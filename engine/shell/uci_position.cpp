// UCI positions: `position startpos|fen FEN [moves ...]` and `ucinewgame`.
//
// Interfaces send the whole game before every move.  When the new command
// only adds moves to the game the engine holds, just those are played;
// otherwise the position is built afresh.  Anything wrong (a damaged FEN, a
// position that cannot arise in a game, an illegal or malformed move) is
// reported in an info string and the game position stays the one before.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/board/board.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/board/notation.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"
#include "engine/shell/uci_state.h"

namespace korvane {

namespace {

// The make-only entry of a move the interface played, as the command loop
// makes the opponent's move.
constexpr int32_t PLAYED_MOVE_DEPTH_LIMIT = 77;
// A FEN's half-move clock beyond this is a draw already.
constexpr int FIFTY_MOVE_LIMIT = 100;

std::string next_word(const char*& p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    return std::string(start, static_cast<size_t>(p - start));
}

// ---- the FEN ---------------------------------------------------------------------

// The letters of the board field the engine takes: the orthodox men and the
// knightmate letters its position strings use.
bool is_board_letter(char c) { return c != '\0' && std::strchr("PNBRQKHMUpnbrqkhmu", c) != nullptr; }

// Eight ranks of eight squares, and no kind of man more often than a piece
// list holds.
bool board_field_is_whole(const std::string& field, const char*& why) {
    int rank = 0, file = 0;
    int per_letter[128] = {};
    for (char c : field) {
        if (c == '/') {
            if (file != 8) break;
            ++rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (is_board_letter(c)) {
            ++file;
            ++per_letter[static_cast<unsigned char>(c)];
        } else {
            why = "a character of the board field is no man and no count";
            return false;
        }
        if (file > 8 || rank > 7) break;
    }
    if (rank != 7 || file != 8) {
        why = "the board field is not eight ranks of eight squares";
        return false;
    }
    for (int count : per_letter)
        if (count > PIECE_LIST_LIMIT) {
            why = "more men of one kind than the engine can hold";
            return false;
        }
    return true;
}

bool is_castling_field(const std::string& field) {
    if (field == "-") return true;
    for (char c : field)
        if (std::strchr("KQkqABCDEFGHabcdefgh", c) == nullptr || c == '\0') return false;
    return !field.empty();
}

bool is_ep_field(const std::string& field) {
    if (field == "-") return true;
    return field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' && (field[1] == '3' || field[1] == '6');
}

bool is_count(const std::string& field) {
    if (field.empty() || field.size() > 6) return false;
    for (char c : field)
        if (c < '0' || c > '9') return false;
    return true;
}

struct Fen {
    std::string board, side, castling = "-", ep = "-";
    int halfmove = 0;
};

bool read_fen(const std::string& text, Fen& fen, const char*& why) {
    const char* p = text.c_str();
    std::string fields[7];
    int count = 0;
    for (std::string word = next_word(p); !word.empty() && count < 7; word = next_word(p)) fields[count++] = word;
    if (count < 2 || count > 6) {
        why = "a FEN has two to six fields";
        return false;
    }
    fen.board = fields[0];
    fen.side = fields[1];
    if (!board_field_is_whole(fen.board, why)) return false;
    if (fen.side != "w" && fen.side != "b") {
        why = "the side to move is neither w nor b";
        return false;
    }
    if (count > 2) fen.castling = fields[2];
    if (count > 3) fen.ep = fields[3];
    if (!is_castling_field(fen.castling) || !is_ep_field(fen.ep) || (count > 4 && !is_count(fields[4])) ||
        (count > 5 && !is_count(fields[5]))) {
        why = "a field after the side to move is damaged";
        return false;
    }
    if (count > 4) fen.halfmove = std::atoi(fields[4].c_str());
    return true;
}

// Castling rights the FEN does not give are taken away; the engine's own
// rule (king and rook at home) has taken away the rest.  In Shredder form a
// rook's file names the right: the h-file rook castles short, the a-file
// rook long.
void restrict_castling(const std::string& field) {
    PlyState& state = position.ply_state[0];
    auto has = [&field](const char* letters) { return field.find_first_of(letters) != std::string::npos; };
    if (!has("KH")) state.castle_white_short = 0;
    if (!has("QA")) state.castle_white_long = 0;
    if (!has("kh")) state.castle_black_short = 0;
    if (!has("qa")) state.castle_black_long = 0;
}

// The en-passant square counts only when a pawn of the side to move can
// take on it, with the pawn that passed it standing beyond.
void set_ep_square(const std::string& field) {
    if (field == "-") return;
    const int square = square_of(field[0] - 'a' + 1, field[1] - '0');
    const int s = position.side_to_move;
    if (board[square] != EMPTY || board[square - 10 * s] != -s * PAWN) return;
    if (board[square - 9 * s] != s * PAWN && board[square - 11 * s] != s * PAWN) return;
    position.ply_state[0].ep_square = static_cast<int8_t>(square);
}

bool load_fen(const std::string& text, const char*& why) {
    Fen fen;
    if (!read_fen(text, fen, why)) return false;
    const std::string loaded = fen.board + " " + fen.side;
    set_position_text(loaded.c_str());
    load_position();
    if (!position_can_be_played()) {
        why = "the position cannot arise in a game (a king missing or doubled, a pawn on its first or "
              "last rank, or the king of the side not to move in check)";
        return false;
    }
    restrict_castling(fen.castling);
    set_ep_square(fen.ep);
    position.ply_state[0].fifty_move_clock = static_cast<int8_t>(fen.halfmove < FIFTY_MOVE_LIMIT ? fen.halfmove : FIFTY_MOVE_LIMIT);
    reset_root();  // keys with the en-passant square
    game.history_key_a[0] = position.ply_state[0].key_a;
    game.history_key_b[0] = position.ply_state[0].key_b;
    return true;
}

// ---- moves -------------------------------------------------------------------------

bool same_move_text(const std::string& word, const char* text) {
    if (word.size() != std::strlen(text)) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != text[i]) return false;
    return true;
}

// Whether root move i is what `word` says: its UCI text, its plain king
// move for a castling, or a promotion to the queen slot written without a
// letter.
bool root_move_matches(int i, const std::string& word) {
    const int from = move_from[0][i], to = move_to[0][i];
    char text[UCI_MOVE_TEXT_SIZE];
    uci_move_text(from, to, text);
    if (same_move_text(word, text)) return true;
    move_text(from, to, position.side_to_move, text);
    if (same_move_text(word, text)) return true;
    return is_promotion_code(to) && promotion_piece(to) == QUEEN && word.size() == 4 &&
           same_move_text(word, std::string(text, 4).c_str());
}

// Plays `word` on the game position; false when it is no legal move there.
bool play_move_word(const std::string& word) {
    if (word.size() < 4 || word.size() > 5) return false;
    list_every_root_move();
    for (int i = 0; i < search.ply[0].move_count && move_from[0][i] != LIST_END; ++i) {
        if (!root_move_matches(i, word)) continue;
        const int from = move_from[0][i], to = move_to[0][i];
        if (!search.move_is_legal(from, to)) return false;
        search.depth_limit = PLAYED_MOVE_DEPTH_LIMIT;
        search.enter_node(from, to, 1);
        commit_move();
        return true;
    }
    return false;
}

// Sets up where `game` starts, without touching the record; `why` says
// what is wrong when it cannot be set up.
bool set_up(const UciGame& game, const char*& why) {
    reset_castling_rights();
    if (game.from_start) {
        set_position_text(start_position_of_variant());
        load_position();
    } else if (!load_fen(game.fen, why)) {
        return false;
    }
    return true;
}

bool play_moves(const UciGame& game, size_t first, const char*& why, std::string& bad_move) {
    for (size_t i = first; i < game.moves.size(); ++i) {
        if (play_move_word(game.moves[i])) continue;
        why = "illegal or malformed move";
        bad_move = game.moves[i];
        return false;
    }
    return true;
}

// The game the engine held before a refused command, set up again.
void restore_game() {
    const char* why = nullptr;
    std::string bad_move;
    if (set_up(uci.game, why)) play_moves(uci.game, 0, why, bad_move);
}

// "position startpos|fen ... [moves ...]" into `game`.
bool read_position(const char* p, UciGame& game, const char*& why) {
    const std::string kind = next_word(p);
    std::string word;
    if (kind == "startpos") {
        game.from_start = true;
        word = next_word(p);
    } else if (kind == "fen") {
        game.from_start = false;
        for (word = next_word(p); !word.empty() && word != "moves"; word = next_word(p)) {
            if (!game.fen.empty()) game.fen += ' ';
            game.fen += word;
        }
        if (game.fen.empty()) {
            why = "fen without a position";
            return false;
        }
    } else {
        why = "position takes startpos or fen";
        return false;
    }
    if (word.empty()) return true;
    if (word != "moves") {
        why = "only moves may follow the position";
        return false;
    }
    for (word = next_word(p); !word.empty(); word = next_word(p)) game.moves.push_back(word);
    return true;
}

bool extends_current_game(const UciGame& wanted) {
    const UciGame& held = uci.game;
    if (wanted.from_start != held.from_start || wanted.fen != held.fen) return false;
    if (wanted.moves.size() < held.moves.size()) return false;
    for (size_t i = 0; i < held.moves.size(); ++i)
        if (wanted.moves[i] != held.moves[i]) return false;
    return true;
}

// The moves the interface played go to the record as the command loop
// writes the opponent's moves; the engine's own move was written when it
// was found.
void record_moves(const UciGame& game, size_t first) {
    for (size_t i = first; i < game.moves.size(); ++i) {
        const std::string& word = game.moves[i];
        const int ply = static_cast<int>(i);  // half-moves played before it
        if (ply == uci.last_best_ply && word == uci.last_best_move) continue;
        gameinfo_printf("\n Opponent move: %s\n", word.c_str());
        if (games_file_open && games_file != nullptr) {
            std::fprintf(games_file, " %s ", word.c_str());
            if ((ply + 1) % 10 == 0) std::fprintf(games_file, "\n");
        }
        uci.record_game_empty = false;
    }
}

void refuse(const char* why, const std::string& bad_move) {
    if (bad_move.empty())
        uci_info_string("position refused: %s; the position stays as it was", why);
    else
        uci_info_string("position refused: %s %.16s; the position stays as it was", why, bad_move.c_str());
    uci.refused = true;
}

}  // namespace

void list_every_root_move() {
    reset_root();
    // Every promotion the rules allow, not only those the search tries.
    const int8_t rule = underpromotion_rule;
    underpromotion_rule = UNDERPROMOTION_ALWAYS;
    selective_filter.on = 0;  // as a move computation clears what the last search left
    search.prepare_root_list();
    underpromotion_rule = rule;
}

void uci_move_text(int from, int to_code, char* text) {
    move_text(from, to_code, position.side_to_move, text);
    if (!uci_fischer_castling() || is_promotion_code(to_code)) return;
    // The engine castles from the e-file with a rook in the corner; in
    // Fischer random notation the king takes its own rook.
    const int step = to_code - from;
    if (board[from] != position.side_to_move * KING || from % 10 != 5 || (step != 2 && step != -2)) return;
    square_to_text(step == 2 ? from + 3 : from - 4);
    text[2] = text_buffer[0];
    text[3] = text_buffer[1];
}

void uci_new_game() {
    protocol.position_set = 0;
    new_game();
    uci.game = UciGame{};
    uci.refused = false;
    uci.last_best_move.clear();
    uci.last_best_ply = -1;
    uci.record_game_empty = true;
}

void uci_start_position() {
    uci.game = UciGame{};
    uci.refused = false;
    restore_game();
}

void position_command(const char* arguments) {
    UciGame wanted;
    const char* why = nullptr;
    std::string bad_move;
    if (!read_position(arguments, wanted, why)) {
        refuse(why, bad_move);
        return;
    }
    const bool extends = extends_current_game(wanted);
    const size_t first = extends ? uci.game.moves.size() : 0;
    if (!extends && !set_up(wanted, why)) {
        restore_game();
        refuse(why, bad_move);
        return;
    }
    if (!play_moves(wanted, first, why, bad_move)) {
        restore_game();
        refuse(why, bad_move);
        return;
    }
    if (!extends && !uci.record_game_empty) {
        // A game the record did not hold: the new-game procedure keeps the
        // position set up and writes the record's header for it.
        protocol.position_set = 1;
        new_game();
        uci.record_game_empty = true;
    }
    record_moves(wanted, first);
    uci.game = std::move(wanted);
    uci.refused = false;
}

void note_engine_move_recorded() { uci.record_game_empty = false; }

}  // namespace korvane
