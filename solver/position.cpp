#include "position.h"

#include <cstring>

#include "moves.h"

namespace marvelon {

SearchState problem_state;

namespace {

// A position as read from a string, before it replaces the current one.
struct ReadPosition {
    std::int8_t board[BOARD_CELLS];
    int side;
    int white_kings, black_kings;
    int white_king_square, black_king_square;
    bool fixed_rook_on[BOARD_CELLS];  // an S or s was read there
};

void clear_board(std::int8_t* cells) {
    for (int square = 0; square < BOARD_CELLS; ++square)
        cells[square] = static_cast<std::int8_t>(is_on_board(square) ? EMPTY : EDGE);
}

// The piece a board character stands for, 0 for a character that is none.
int piece_of_character(char character) {
    switch (character) {
        case 'K': return KING;
        case 'Q': return QUEEN;
        case 'R': case 'S': return ROOK;
        case 'B': return BISHOP;
        case 'N': return KNIGHT;
        case 'P': return PAWN;
        case 'k': return -KING;
        case 'q': return -QUEEN;
        case 'r': case 's': return -ROOK;
        case 'b': return -BISHOP;
        case 'n': return -KNIGHT;
        case 'p': return -PAWN;
        default: return 0;
    }
}

void place(ReadPosition& read, int square, char character) {
    const int piece = piece_of_character(character);
    read.board[square] = static_cast<std::int8_t>(piece);
    read.fixed_rook_on[square] = character == 'S' || character == 's';
    if (piece == KING) {
        ++read.white_kings;
        read.white_king_square = square;
    } else if (piece == -KING) {
        ++read.black_kings;
        read.black_king_square = square;
    }
}

// Reads one rank starting at text[position]; returns the position after it
// or reports why it is no rank of a board.
PositionError read_rank(ReadPosition& read, const char* text, int& position, int rank, bool& ended_by_slash) {
    int file = 1;
    ended_by_slash = false;
    for (;;) {
        const char character = text[position];
        if (character == '\0') return PositionError::NONE;
        ++position;
        if (character == '/') {
            ended_by_slash = true;
            return PositionError::NONE;
        }
        if (character == '0') continue;
        if (character >= '1' && character <= '8') {
            file += character - '0';
            if (file > 9) return PositionError::RANK_TOO_LONG;
            continue;
        }
        if (piece_of_character(character) == 0) return PositionError::UNKNOWN_CHARACTER;
        if (file > 8) return PositionError::RANK_TOO_LONG;
        place(read, square_at(file, rank), character);
        ++file;
    }
}

PositionError read_board(ReadPosition& read, const char* text) {
    std::memset(&read, 0, sizeof read);
    clear_board(read.board);
    int position = 0;
    for (int rank = 8; rank >= 1; --rank) {
        bool ended_by_slash = false;
        const PositionError error = read_rank(read, text, position, rank, ended_by_slash);
        if (error != PositionError::NONE) return error;
        if (!ended_by_slash && rank > 1) return PositionError::TOO_FEW_RANKS;
    }
    read.side = text[position] == 'b' ? BLACK : WHITE;
    if (read.white_kings != 1 || read.black_kings != 1) return PositionError::KINGS_MISSING;
    return PositionError::NONE;
}

// A castling right needs king and rook at home and no S / s on the corner.
bool may_castle(const ReadPosition& read, int king_home, int rook_home, int king) {
    return read.board[king_home] == king && read.board[rook_home] == ROOK * (king / KING) &&
           !read.fixed_rook_on[rook_home];
}

void take_over_read_position(SearchState& state, const ReadPosition& read) {
    std::memcpy(state.board, read.board, sizeof state.board);
    state.side_to_move = read.side;
    state.current_ply = 0;
    PlyState& start = state.plies[0];
    start.en_passant_square = 0;
    start.castling[WHITE_KINGSIDE] = may_castle(read, E1, H1, KING);
    start.castling[WHITE_QUEENSIDE] = may_castle(read, E1, A1, KING);
    start.castling[BLACK_KINGSIDE] = may_castle(read, E8, H8, -KING);
    start.castling[BLACK_QUEENSIDE] = may_castle(read, E8, A8, -KING);
    start.white_king_square = read.white_king_square;
    start.black_king_square = read.black_king_square;
    recount_pieces(state);
}

// What reading a position changes, kept to go back to when the new
// position is refused.
struct KeptPosition {
    std::int8_t board[BOARD_CELLS];
    int side_to_move;
    int current_ply;
    PlyState ply_zero;
    std::uint64_t white_pieces, black_pieces;
    std::uint64_t pieces_by_kind[2][KING + 1];
    std::uint64_t white_attacks, black_attacks;
};

void keep(KeptPosition& kept, const SearchState& state) {
    std::memcpy(kept.board, state.board, sizeof kept.board);
    kept.side_to_move = state.side_to_move;
    kept.current_ply = state.current_ply;
    kept.ply_zero = state.plies[0];
    kept.white_pieces = state.white_pieces;
    kept.black_pieces = state.black_pieces;
    std::memcpy(kept.pieces_by_kind, state.pieces_by_kind, sizeof kept.pieces_by_kind);
    kept.white_attacks = state.white_attacks;
    kept.black_attacks = state.black_attacks;
}

void restore(SearchState& state, const KeptPosition& kept) {
    std::memcpy(state.board, kept.board, sizeof state.board);
    state.side_to_move = kept.side_to_move;
    state.current_ply = kept.current_ply;
    state.plies[0] = kept.ply_zero;
    state.white_pieces = kept.white_pieces;
    state.black_pieces = kept.black_pieces;
    std::memcpy(state.pieces_by_kind, kept.pieces_by_kind, sizeof state.pieces_by_kind);
    state.white_attacks = kept.white_attacks;
    state.black_attacks = kept.black_attacks;
}

}  // namespace

void recount_pieces(SearchState& state) {
    state.white_pieces = 0;
    state.black_pieces = 0;
    std::memset(state.pieces_by_kind, 0, sizeof state.pieces_by_kind);
    for (int square = A1; square <= H8; ++square) {
        if (!is_on_board(square)) continue;
        const int content = state.board[square];
        const std::uint64_t bit = std::uint64_t{1} << bit_of(square);
        if (content > EDGE) {
            state.white_pieces |= bit;
            state.pieces_by_kind[0][content] |= bit;
        }
        if (content < EMPTY) {
            state.black_pieces |= bit;
            state.pieces_by_kind[1][-content] |= bit;
        }
    }
}

void set_up_ply_zero(SearchState& state) {
    state.current_ply = 0;
    build_attack_map(state, -state.side_to_move);
    generate_moves(state, state.side_to_move);
}

PositionError read_position(SearchState& state, const char* text) {
    ReadPosition read;
    const PositionError error = read_board(read, text);
    if (error != PositionError::NONE) return error;
    KeptPosition kept;
    keep(kept, state);
    take_over_read_position(state, read);
    set_up_ply_zero(state);
    // Generating the moves of the side to move built its attack map: if it
    // attacks the other king, that side was left in check by a move that
    // could not have been played.
    const PlyState& start = state.plies[0];
    const int other_king = state.side_to_move == WHITE ? start.black_king_square : start.white_king_square;
    if (is_attacked_by(state, state.side_to_move, other_king)) {
        restore(state, kept);
        return PositionError::SIDE_NOT_TO_MOVE_IN_CHECK;
    }
    return PositionError::NONE;
}

}  // namespace marvelon
