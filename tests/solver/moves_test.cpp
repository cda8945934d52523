// The move generator, make move and take back.
#include <cstring>
#include <random>
#include <string>

#include "moves.h"
#include "position.h"
#include "reference_generator.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

// Legal lines of `depth` plies from the current ply, counted with make move
// and take back and no problem conditions (target depth 0).
std::uint64_t count_legal_lines(int depth) {
    PlyState& ply = problem_state.plies[problem_state.current_ply];
    std::uint64_t lines = 0;
    while (ply.move_index < ply.move_count) {
        if (!make_move(problem_state)) lines += depth == 1 ? 1 : count_legal_lines(depth - 1);
        take_back(problem_state);
    }
    return lines;
}

std::uint64_t perft(int depth) {
    problem_state.target_depth = 0;
    problem_state.plies[0].move_index = 0;
    const std::uint64_t lines = count_legal_lines(depth);
    problem_state.plies[0].move_index = 0;
    return lines;
}

// Everything make move changes and take back must restore.
struct Snapshot {
    std::int8_t board[BOARD_CELLS];
    std::uint64_t white, black;
    std::uint64_t kinds[2][KING + 1];
    int side, ply;
    bool operator==(const Snapshot& other) const {
        return std::memcmp(board, other.board, sizeof board) == 0 && white == other.white &&
               black == other.black && std::memcmp(kinds, other.kinds, sizeof kinds) == 0 &&
               side == other.side && ply == other.ply;
    }
};

Snapshot snapshot() {
    Snapshot s{};
    std::memcpy(s.board, marvelon::problem_state.board, sizeof s.board);
    s.white = problem_state.white_pieces;
    s.black = problem_state.black_pieces;
    std::memcpy(s.kinds, problem_state.pieces_by_kind, sizeof s.kinds);
    s.side = problem_state.side_to_move;
    s.ply = problem_state.current_ply;
    return s;
}

std::vector<ReferenceMove> generated_list() {
    std::vector<ReferenceMove> moves;
    const PlyState& ply = problem_state.plies[problem_state.current_ply];
    for (int i = 0; i < ply.move_count; ++i) moves.push_back({ply.move_from[i], ply.move_to[i]});
    EXPECT_EQ(ply.move_from[ply.move_count], LIST_END);
    return moves;
}

using MovesTest = SolverTest;

// Known counts of legal lines for standard test positions: they cover
// castling (with its attacked-square rules), en passant arising within the
// lines, promotions with and without capture, pins and checks.
struct PerftCase {
    const char* position;
    std::uint64_t counts[4];
};

const PerftCase perft_cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", {20, 400, 8902, 197281}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w", {48, 2039, 97862, 0}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w", {14, 191, 2812, 43238}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1/w", {6, 264, 9467, 0}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R/w", {44, 1486, 62379, 0}},
};

TEST_F(MovesTest, CountsOfLegalLinesMatchKnownValues) {
    for (const PerftCase& test : perft_cases) {
        load(test.position);
        const Snapshot before = snapshot();
        for (int depth = 1; depth <= 4 && test.counts[depth - 1] != 0; ++depth)
            EXPECT_EQ(perft(depth), test.counts[depth - 1]) << test.position << " depth " << depth;
        EXPECT_TRUE(snapshot() == before) << test.position;
    }
}

TEST_F(MovesTest, ListFollowsBoardOrderThenPieceStepsThenCastling) {
    // Rook a1: up the a-file to the king on a8 (a capture), then along rank 1.
    // King e1: the king steps in table order. Rook h1: left, then up.
    // Pawn e7: the four promotions. Then 0-0 before 0-0-0.
    load("1k6/4P3/8/8/8/8/8/R3K2R/w");
    const std::vector<ReferenceMove> expected = {
        {21, 31}, {21, 41}, {21, 51}, {21, 61}, {21, 71}, {21, 81}, {21, 91}, {21, 22}, {21, 23}, {21, 24},
        {25, 24}, {25, 34}, {25, 35}, {25, 36}, {25, 26},
        {28, 27}, {28, 26}, {28, 38}, {28, 48}, {28, 58}, {28, 68}, {28, 78}, {28, 88}, {28, 98},
        {85, 116}, {85, 117}, {85, 118}, {85, 119},
        {25, 27}, {25, 23}};
    EXPECT_EQ(generated_list(), expected);
}

TEST_F(MovesTest, NightriderRepeatsTheKnightStepOverEmptySquares) {
    load("8/8/8/8/8/8/8/N3K2k/w");
    problem_state.knight_slide_flag = KNIGHT_RIDES;
    set_up_ply_zero(problem_state);
    // From a1 the steps 8 and 19 leave the board; 21 rides b3, c5, d7 and
    // 12 rides c2, e3, g4; the steps back leave the board.
    const std::vector<ReferenceMove> knight_moves_expected = {{21, 42}, {21, 63}, {21, 84},
                                                              {21, 33}, {21, 45}, {21, 57}};
    std::vector<ReferenceMove> knight_moves;
    for (const ReferenceMove& move : generated_list())
        if (move.from == 21) knight_moves.push_back(move);
    EXPECT_EQ(knight_moves, knight_moves_expected);
}

// Random positions of every kind of piece, both sides to move, with random
// en passant squares and castling rights, knight and nightrider: the lists
// and both attack maps must equal the plain board-scan generator's, and the
// counting mode must count as many moves.
TEST_F(MovesTest, GeneratorMatchesPlainBoardScanOnRandomPositions) {
    std::mt19937 random(12345);
    const char pieces[] = "PNBRQpnbrq";  // pawns on the first and last ranks too
    for (int trial = 0; trial < 3000; ++trial) {
        std::string position;
        std::vector<char> cells(64, '1');
        const int piece_count = static_cast<int>(random() % 40);
        for (int i = 0; i < piece_count; ++i) cells[random() % 64] = pieces[random() % 10];
        cells[random() % 64] = 'K';
        int black_king = static_cast<int>(random() % 64);
        while (cells[black_king] == 'K') black_king = static_cast<int>(random() % 64);
        cells[black_king] = 'k';
        for (int rank = 7; rank >= 0; --rank) {
            for (int file = 0; file < 8; ++file) position += cells[rank * 8 + file];
            position += '/';
        }
        position += trial % 2 ? 'b' : 'w';
        // Positions with the side not to move in check are refused.
        if (read_position(problem_state, position.c_str()) != PositionError::NONE) continue;
        problem_state.knight_slide_flag = trial % 3 == 0 ? KNIGHT_RIDES : KNIGHT_LEAPS;
        PlyState& ply = problem_state.plies[0];
        ply.en_passant_square = random() % 4 == 0 ? square_at(static_cast<int>(random() % 8) + 1, trial % 2 ? 3 : 6) : 0;
        for (auto& right : ply.castling) right = static_cast<std::int8_t>(random() % 2);
        set_up_ply_zero(problem_state);
        const ReferenceResult reference = reference_moves(problem_state.side_to_move);
        ASSERT_EQ(generated_list(), reference.moves) << position;
        // Where the list is never walked the search only counts the moves.
        ASSERT_EQ(count_moves(problem_state, problem_state.side_to_move), problem_state.plies[0].move_count) << position;
        for (int square = A1; square <= H8; ++square) {
            if (!is_on_board(square)) continue;
            ASSERT_EQ(is_attacked_by(problem_state, WHITE, square), reference.white_map[square] == 2) << position << " " << square;
            ASSERT_EQ(is_attacked_by(problem_state, BLACK, square), reference.black_map[square] == -2) << position << " " << square;
        }
    }
}

TEST_F(MovesTest, KingStepBackAlongCheckingRookIsGeneratedThenRefused) {
    // The black rook on a1 checks the white king on e1 along rank 1; the map
    // was built with the king on e1, so f1 looks safe and is generated.
    load("7k/8/8/8/8/8/8/r3K3/w");
    ASSERT_GE(find_move(E1, F1), 0);
    const std::uint64_t before = problem_state.moves_searched;
    EXPECT_TRUE(make(E1, F1));
    EXPECT_EQ(problem_state.moves_searched, before + 1);
    take_back(problem_state);
    EXPECT_EQ(problem_state.board[E1], KING);
    EXPECT_FALSE(problem_state.plies[0].legal_reply_found);
}

TEST_F(MovesTest, CastlingNeitherThroughAttackedSquareNorOutOfCheck) {
    load("4k3/8/8/8/8/8/8/R3K2R/w");
    EXPECT_GE(find_move(E1, G1), 0);
    EXPECT_GE(find_move(E1, C1), 0);
    load("4k3/8/8/8/8/8/5r2/R3K2R/w");  // f1 attacked: no 0-0; 0-0-0 still
    EXPECT_LT(find_move(E1, G1), 0);
    EXPECT_GE(find_move(E1, C1), 0);
    load("4k3/4r3/8/8/8/8/8/R3K2R/w");  // king in check along the e-file
    EXPECT_LT(find_move(E1, G1), 0);
    EXPECT_LT(find_move(E1, C1), 0);
    load("4k3/8/8/8/8/8/8/R3K2S/w");  // S: a rook that may not castle
    EXPECT_LT(find_move(E1, G1), 0);
    EXPECT_GE(find_move(E1, C1), 0);
    load("4k3/8/8/8/8/8/8/RN2K2R/w");  // b1 must be empty for 0-0-0 too
    EXPECT_EQ(problem_state.plies[0].castling[WHITE_QUEENSIDE], 1);
    EXPECT_LT(find_move(E1, C1), 0);
}

TEST_F(MovesTest, CastlingMovesTheRookAndTakeBackPutsItHome) {
    load("r3k2r/8/8/8/8/8/8/R3K2R/b");
    const Snapshot before = snapshot();
    EXPECT_FALSE(make(E8, C8));
    EXPECT_EQ(problem_state.board[C8], -KING);
    EXPECT_EQ(problem_state.board[D8], -ROOK);
    EXPECT_EQ(problem_state.board[A8], EMPTY);
    EXPECT_EQ(problem_state.plies[1].black_king_square, C8);
    EXPECT_EQ(problem_state.plies[1].castling[BLACK_KINGSIDE], 0);
    EXPECT_EQ(problem_state.plies[1].castling[WHITE_KINGSIDE], 1);
    take_back(problem_state);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(MovesTest, CapturingARookOnItsCornerEndsThatCastling) {
    load("r3k2r/1B6/8/8/8/8/8/R3K2R/w");
    EXPECT_FALSE(make(sq("b7"), A8));
    EXPECT_EQ(problem_state.plies[1].castling[BLACK_QUEENSIDE], 0);
    EXPECT_EQ(problem_state.plies[1].castling[BLACK_KINGSIDE], 1);
    EXPECT_EQ(problem_state.plies[1].castling[WHITE_KINGSIDE], 1);
    EXPECT_EQ(problem_state.plies[1].castling[WHITE_QUEENSIDE], 1);
    EXPECT_GE(find_move(E8, G8), 0);
    EXPECT_LT(find_move(E8, C8), 0);
}

// A position the reader refuses (White, not to move, is in check) once
// reached the king's capture: d2xe1 took the king, and White "castled" the
// knight standing on e1 with the rights left over. Set up here by hand, the
// capture must end White's rights and no castling may be generated.
TEST_F(MovesTest, CapturingTheKingOnItsSquareEndsItsCastling) {
    load("k7/8/8/8/8/8/3p4/4K2R/w");  // White to move and in check: accepted
    ASSERT_EQ(problem_state.plies[0].castling[WHITE_KINGSIDE], 1);
    problem_state.side_to_move = BLACK;
    set_up_ply_zero(problem_state);
    for (const int promotion : {111, 114}) {  // d2xe1 with a queen, with a knight
        make(sq("d2"), promotion);
        EXPECT_EQ(problem_state.plies[1].castling[WHITE_KINGSIDE], 0);
        EXPECT_EQ(problem_state.plies[1].castling[WHITE_QUEENSIDE], 0);
        generate_moves(problem_state, WHITE);
        EXPECT_LT(find_move(E1, G1), 0);
        take_back(problem_state);
        EXPECT_EQ(problem_state.board[E1], KING);
    }
}

TEST_F(MovesTest, CastlingRightsWithoutTheKingAtHomeGenerateNoCastling) {
    const struct {
        const char* position;
        int right, king_from, king_to;
    } cases[] = {
        {"k7/8/8/8/8/8/8/3K3R/w", WHITE_KINGSIDE, E1, G1},
        {"1k6/8/8/8/8/8/8/R4K2/w", WHITE_QUEENSIDE, E1, C1},
        {"r4k2/8/8/8/8/8/8/1K6/b", BLACK_QUEENSIDE, E8, C8},
        {"3k3r/8/8/8/8/8/8/K7/b", BLACK_KINGSIDE, E8, G8},
    };
    for (const auto& test : cases) {
        load(test.position);
        problem_state.plies[0].castling[test.right] = 1;
        set_up_ply_zero(problem_state);
        EXPECT_LT(find_move(test.king_from, test.king_to), 0) << test.position;
        EXPECT_GT(problem_state.plies[0].move_count, 0) << test.position;
    }
}

TEST_F(MovesTest, EnPassantOnlyAfterDoubleStepWithinTheLineAndTakeBackRestoresPawn) {
    load("4k3/3p4/8/4P3/8/8/8/4K3/b");
    EXPECT_EQ(problem_state.plies[0].en_passant_square, 0);
    EXPECT_FALSE(make(sq("d7"), sq("d5")));
    EXPECT_EQ(problem_state.plies[1].en_passant_square, sq("d6"));
    const Snapshot before = snapshot();
    const int capture = find_move(sq("e5"), sq("d6"));
    ASSERT_GE(capture, 0);
    EXPECT_FALSE(make(sq("e5"), sq("d6")));
    EXPECT_EQ(problem_state.board[sq("d5")], EMPTY);
    EXPECT_EQ(problem_state.board[sq("d6")], PAWN);
    EXPECT_EQ(problem_state.plies[1].captured_content, EMPTY);  // en passant notes an empty target
    take_back(problem_state);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(problem_state.board[sq("d5")], -PAWN);
    // A single step gives no en passant square.
    take_back(problem_state);
    EXPECT_FALSE(make(sq("d7"), sq("d6")));
    EXPECT_EQ(problem_state.plies[1].en_passant_square, 0);
}

TEST_F(MovesTest, PromotionWithCaptureAndTakeBack) {
    load("1r2k3/P7/8/8/8/8/8/4K3/w");
    const Snapshot before = snapshot();
    // 121..124: capture towards the h-file, queen, rook, bishop, knight.
    EXPECT_GE(find_move(sq("a7"), 121), 0);
    EXPECT_GE(find_move(sq("a7"), 116), 0);
    EXPECT_FALSE(make(sq("a7"), 124));
    EXPECT_EQ(problem_state.board[sq("b8")], KNIGHT);
    EXPECT_EQ(problem_state.board[sq("a7")], EMPTY);
    EXPECT_EQ(problem_state.plies[0].target_square, sq("b8"));
    EXPECT_EQ(problem_state.plies[0].captured_content, -ROOK);
    take_back(problem_state);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(problem_state.plies[0].move_index, find_move(sq("a7"), 124) + 1);
}

TEST_F(MovesTest, RandomWalksAlwaysTakeBackToTheSamePosition) {
    std::mt19937 random(777);
    const char* positions[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
                               "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R/w",
                               "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8/w"};
    problem_state.target_depth = 0;
    for (const char* position : positions) {
        load(position);
        for (int walk = 0; walk < 200; ++walk) {
            Snapshot path[PLY_COUNT];
            int length = 0;
            while (length < 12 && problem_state.plies[problem_state.current_ply].move_count > 0) {
                path[length++] = snapshot();
                PlyState& ply = problem_state.plies[problem_state.current_ply];
                ply.move_index = static_cast<int>(random() % ply.move_count);
                if (make_move(problem_state)) {
                    take_back(problem_state);
                    --length;
                    break;
                }
            }
            while (length > 0) {
                take_back(problem_state);
                ASSERT_TRUE(snapshot() == path[--length]) << position;
            }
            problem_state.plies[0].move_index = 0;
        }
    }
}

}  // namespace
}  // namespace marvelon_test
