#include "position.h"

#include <cstring>

#include "moves.h"

namespace marvelon {

SearchState problem_state;

namespace {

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

// Reads one rank starting at text[position]; returns the position after it
// or reports why it is no rank of a board. An S or s marks its square in
// fixed_rooks.
PositionError read_rank(const char* text, int& position, int rank, bool& ended_by_slash, std::int8_t* cells,
                        bool* fixed_rooks) {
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
        const int piece = piece_of_character(character);
        if (piece == 0) return PositionError::UNKNOWN_CHARACTER;
        if (file > 8) return PositionError::RANK_TOO_LONG;
        const int square = square_at(file, rank);
        cells[square] = static_cast<std::int8_t>(piece);
        fixed_rooks[square] = character == 'S' || character == 's';
        ++file;
    }
}

// True when the king and the rook of a castling stand at home.
bool castling_men_at_home(const std::int8_t* cells, int king_home, int rook_home, int side) {
    return cells[king_home] == KING * side && cells[rook_home] == ROOK * side;
}

// The castlings in the order of the rights: king's square, rook's square, side.
struct CastlingHomes {
    int king, rook, side;
};
constexpr CastlingHomes CASTLING_HOMES[4] = {{E1, H1, WHITE}, {E1, A1, WHITE}, {E8, H8, BLACK}, {E8, A8, BLACK}};

// An en passant square is real only behind a pawn of the side not to move
// that has just come from its start square: the square itself and the one
// the pawn started from are empty.
bool en_passant_square_fits(const std::int8_t* cells, int square, int side) {
    if (!is_on_board(square) || rank_of(square) != (side == WHITE ? 6 : 3)) return false;
    return cells[square] == EMPTY && cells[square + 10 * side] == EMPTY && cells[square - 10 * side] == -PAWN * side;
}

void take_over(SearchState& state, const PositionSetup& setup, int white_king_square, int black_king_square) {
    std::memcpy(state.board, setup.board, sizeof state.board);
    state.side_to_move = setup.side;
    state.current_ply = 0;
    PlyState& start = state.plies[0];
    for (int right = 0; right < 4; ++right) {
        const CastlingHomes& homes = CASTLING_HOMES[right];
        start.castling[right] =
            setup.castling[right] != 0 && castling_men_at_home(setup.board, homes.king, homes.rook, homes.side);
    }
    start.en_passant_square =
        en_passant_square_fits(setup.board, setup.en_passant_square, setup.side) ? setup.en_passant_square : 0;
    start.white_king_square = white_king_square;
    start.black_king_square = black_king_square;
    recount_pieces(state);
}

// What setting up a position changes, kept to go back to when the new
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

PositionSetup empty_setup() {
    PositionSetup setup{};
    clear_board(setup.board);
    setup.side = WHITE;
    return setup;
}

PositionError read_board(const char* text, PositionSetup& setup, int& end) {
    setup = empty_setup();
    bool fixed_rooks[BOARD_CELLS] = {};
    int position = 0;
    for (int rank = 8; rank >= 1; --rank) {
        bool ended_by_slash = false;
        const PositionError error = read_rank(text, position, rank, ended_by_slash, setup.board, fixed_rooks);
        if (error != PositionError::NONE) return error;
        if (!ended_by_slash && rank > 1) return PositionError::TOO_FEW_RANKS;
    }
    end = position;
    // Kings and rooks at home may castle, unless the rook was written S / s.
    for (int right = 0; right < 4; ++right) {
        const CastlingHomes& homes = CASTLING_HOMES[right];
        setup.castling[right] = castling_men_at_home(setup.board, homes.king, homes.rook, homes.side) &&
                                !fixed_rooks[homes.rook];
    }
    return PositionError::NONE;
}

PositionError set_up_position(SearchState& state, const PositionSetup& setup) {
    int kings[2] = {0, 0};
    int king_squares[2] = {0, 0};
    for (int square = A1; square <= H8; ++square) {
        const int content = is_on_board(square) ? setup.board[square] : EMPTY;
        if (content != KING && content != -KING) continue;
        const int colour = content == KING ? 0 : 1;
        ++kings[colour];
        king_squares[colour] = square;
    }
    if (kings[0] != 1 || kings[1] != 1) return PositionError::KINGS_MISSING;
    KeptPosition kept;
    keep(kept, state);
    take_over(state, setup, king_squares[0], king_squares[1]);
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

PositionError read_position(SearchState& state, const char* text) {
    PositionSetup setup;
    int end = 0;
    const PositionError error = read_board(text, setup, end);
    if (error != PositionError::NONE) return error;
    setup.side = text[end] == 'b' ? BLACK : WHITE;
    return set_up_position(state, setup);
}

}  // namespace marvelon
