// The UCI front end in-process: the handshake and options, every kind of
// go, isready and stop while the engine thinks, the refusal of bad input
// with the position kept, the record files, Fischer random castling, and a
// search that goes exactly as without the front end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine/time/levels.h"
#include "uci_fixture.h"

using namespace korvane;

namespace {

const char* const MATE_IN_ONE = "position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1\n";
const char* const STALEMATE = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\n";

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The number after `key` in an info line ("nodes 123" -> 123); -1 when absent.
long long info_number(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + " ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size() + 2);
}

}  // namespace

TEST_F(UciTest, HandshakeNamesTheEngineAndEveryOption) {
    const std::vector<std::string> lines = session("isready\n");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "id name Korvane 2.46 ZW");
    EXPECT_EQ(lines[1], "id author Tolmerin");
    const int ok = index_of(lines, "uciok");
    ASSERT_GT(ok, 1);
    for (int i = 2; i < ok; ++i) EXPECT_EQ(lines[i].rfind("option name ", 0), 0u) << lines[i];
    EXPECT_EQ(lines.back(), "readyok");
    EXPECT_EQ(static_cast<int>(lines.size()), ok + 2);  // nothing but protocol lines

    const std::vector<std::string> variant = starting_with(lines, "option name UCI_Variant type combo default normal");
    ASSERT_EQ(variant.size(), 1u);
    EXPECT_NE(variant[0].find(" var normal"), std::string::npos);
    for (int i = 0; i < variant_count(); ++i)
        EXPECT_NE(variant[0].find(std::string(" var ") + variant_name(i)), std::string::npos) << variant_name(i);
    EXPECT_TRUE(contains(lines, "option name Clear Hash type button"));
    EXPECT_TRUE(contains(lines, "option name Move Overhead type spin default 50 min 0 max 10000"));
}

TEST_F(UciTest, SetoptionChangesSettingsAndRefusesWhatItCannotTake) {
    struct Case {
        const char* line;
        const char* info;  // part of the info string expected, nullptr: none
    };
    const Case cases[] = {
        {"setoption name Move Overhead value 120", nullptr},
        {"setoption name mobility value 30", nullptr},  // names are matched without case
        {"setoption name King Safety value 500", "out of range for King Safety (0 to 100)"},
        {"setoption name Pawn Structure value many", "Pawn Structure takes a whole number"},
        {"setoption name Hash value 64", "unknown option 'Hash'"},
        {"setoption name UCI_Variant value xiangqi", "unknown variant 'xiangqi'"},
        {"setoption name Clear Hash", nullptr},
        {"setoption value 3", "setoption needs: name"},
    };
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\nisready\n";
    const std::vector<std::string> lines = session(input);
    const std::vector<std::string> infos = starting_with(lines, "info string ");
    size_t next = 0;
    for (const Case& c : cases) {
        if (c.info == nullptr) continue;
        ASSERT_LT(next, infos.size()) << c.line;
        EXPECT_NE(infos[next++].find(c.info), std::string::npos) << c.line << " -> " << infos[next - 1];
    }
    EXPECT_EQ(next, infos.size());
    EXPECT_EQ(settings.move_overhead, 120);
    EXPECT_EQ(settings.mobility_weight, 30);
    EXPECT_EQ(settings.king_safety_weight, 6);
    EXPECT_EQ(settings.pawn_structure_weight, 6);
}

TEST_F(UciTest, VariantOptionPlaysTheVariantFromItsStart) {
    session("setoption name UCI_Variant value knightmate\nposition startpos\n");
    EXPECT_EQ(settings.variant_knightmate, 1);
    EXPECT_EQ(variant_number, KNIGHTMATE);
    EXPECT_EQ(std::string(position.last_position_text), KNIGHTMATE_START);
    more("setoption name UCI_Variant value chess\nposition startpos\n");
    EXPECT_EQ(settings.variant_knightmate, 0);
    EXPECT_EQ(variant_number, ORTHODOX);
    EXPECT_EQ(piece_value[KNIGHT], settings.knight_piece_value);  // the variant's values are gone
}

// Every limit an interface gives ends in one legal best move, after the
// info lines; an isready sent during the search is answered before it.
struct GoCase {
    const char* name;
    const char* position;
    const char* go;
    const char* after = "";  // what ends an analysis
};

class UciGoTest : public UciTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(UciGoTest, EndsWithOneLegalBestMove) {
    const GoCase& c = GetParam();
    const std::vector<std::string> lines = session(std::string(c.position) + c.go + "\nisready\n" + c.after);
    const std::string move = best_move(lines);
    ASSERT_FALSE(move.empty()) << c.go;
    EXPECT_TRUE(is_legal(move)) << move;
    const int ready = index_of(lines, "readyok");
    const int best = index_of(lines, "bestmove");
    EXPECT_GE(ready, 0);
    EXPECT_LT(ready, best);  // answered while the engine thought
    EXPECT_EQ(best, static_cast<int>(lines.size()) - 1);
    const std::vector<std::string> infos = starting_with(lines, "info depth ");
    ASSERT_FALSE(infos.empty());
    for (const std::string& info : infos) {
        EXPECT_GE(info_number(info, "seldepth"), info_number(info, "depth")) << info;
        EXPECT_GE(info_number(info, "nodes"), 0) << info;
        EXPECT_NE(info.find(" pv "), std::string::npos) << info;
    }
    EXPECT_NE(infos.back().find(" pv " + move), std::string::npos) << infos.back();
}

const char* const AFTER_E4 = "position startpos moves e2e4\n";

INSTANTIATE_TEST_SUITE_P(
    Uci, UciGoTest,
    ::testing::Values(GoCase{"Depth", AFTER_E4, "go depth 3"}, GoCase{"Nodes", AFTER_E4, "go nodes 1500"},
                      GoCase{"MoveTime", AFTER_E4, "go movetime 150"},
                      GoCase{"ClockAlone", AFTER_E4, "go wtime 1500 btime 1500"},
                      GoCase{"ClockWithIncrement", AFTER_E4, "go wtime 1500 btime 1500 winc 30 binc 30"},
                      GoCase{"MovesToGo", AFTER_E4, "go wtime 3000 btime 2500 movestogo 5"},
                      GoCase{"Infinite", AFTER_E4, "go infinite", "stop\n"},
                      GoCase{"Ponder", AFTER_E4, "go ponder wtime 1000 btime 1000", "ponderhit\n"},
                      GoCase{"Mate", MATE_IN_ONE, "go mate 2"},
                      GoCase{"SearchMovesPassedOver", AFTER_E4, "go depth 2 searchmoves e7e5 d7d5"}),
    [](const ::testing::TestParamInfo<GoCase>& info) { return std::string(info.param.name); });

TEST_F(UciTest, DepthAndNodeLimitsHold) {
    std::vector<std::string> lines = session(std::string(AFTER_E4) + "go depth 3\n");
    for (const std::string& info : starting_with(lines, "info depth ")) EXPECT_LE(info_number(info, "depth"), 3);
    EXPECT_TRUE(contains(lines, "info depth 3 "));

    lines = more(std::string(AFTER_E4) + "go nodes 1500\n");
    const std::vector<std::string> infos = starting_with(lines, "info depth ");
    ASSERT_FALSE(infos.empty());
    EXPECT_LE(info_number(infos.back(), "nodes"), 1501);
    EXPECT_GE(info_number(infos.back(), "nodes"), 1000);
}

TEST_F(UciTest, MateScoresCountMovesFromTheSideToMove) {
    std::vector<std::string> lines = session(std::string(MATE_IN_ONE) + "go depth 3\n");
    std::vector<std::string> infos = starting_with(lines, "info depth");
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos.back().find(" score mate 1 "), std::string::npos) << infos.back();
    const std::string mate = best_move(lines);
    EXPECT_TRUE(mate == "f7e8" || mate == "f7f8" || mate == "f7g7" || mate == "f7h7") << mate;
    // Black can only move the pawn, and then is mated: mate -1.
    lines = more("position fen 7k/p4Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\n");
    infos = starting_with(lines, "info depth");
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos.back().find(" score mate -1 "), std::string::npos) << infos.back();
}

TEST_F(UciTest, NoLegalMoveAnswersNullMove) {
    EXPECT_EQ(best_move(session(std::string(STALEMATE) + "go depth 2\n")), "0000");
    EXPECT_EQ(best_move(more("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo depth 2\n")), "0000");  // mated
}

TEST_F(UciTest, AnInfiniteSearchEndsOnStopOrWhenTheInterfaceHasGone) {
    std::vector<std::string> lines = session(std::string(AFTER_E4) + "go infinite\nstop\nisready\n");
    EXPECT_TRUE(is_legal(best_move(lines)));
    EXPECT_EQ(lines.back(), "readyok");
    lines = more(std::string(AFTER_E4) + "go infinite\n");
    EXPECT_TRUE(is_legal(best_move(lines)));
}

// Commands that an interface should not send while the engine thinks wait
// for the move and are then served in order.
TEST_F(UciTest, CommandsDuringASearchWaitForTheMove) {
    const std::vector<std::string> lines =
        session(std::string(AFTER_E4) + "go depth 2\nposition startpos moves d2d4\ngo depth 1\n");
    const std::vector<std::string> moves = starting_with(lines, "bestmove ");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(is_legal(moves[1].substr(9)));  // a move after d2d4
    EXPECT_EQ(uci.game.moves, std::vector<std::string>{"d2d4"});
}

// The protocol skips an unknown word and reads on; a line with no command
// is passed over (with a word about it in debug mode).
TEST_F(UciTest, UnknownWordsAreSkippedAsTheProtocolSays) {
    std::vector<std::string> lines = session("joho isready\nnonsense here\n\nregister later\n");
    EXPECT_EQ(lines.back(), "readyok");
    lines = more("joho debug on\nnonsense here\n");
    EXPECT_TRUE(uci.debug);
    EXPECT_EQ(lines.back(), "info string no command in: nonsense here");
}

namespace {

struct BadInput {
    const char* name;
    const char* line;
    const char* info;
};

class UciBadInputTest : public UciTest, public ::testing::WithParamInterface<BadInput> {};

}  // namespace

// A damaged or refused position is reported, the position before it stays,
// and go answers bestmove 0000 until a good position comes.
TEST_P(UciBadInputTest, ReportsKeepsThePositionAndGivesNoMove) {
    const BadInput& c = GetParam();
    session("position startpos moves e2e4 e7e5\n");
    const uint32_t key_a = position.ply_state[0].key_a, key_b = position.ply_state[0].key_b;
    const int played = game.halfmoves_played;
    std::vector<std::string> lines = more(std::string("position startpos moves e2e4 e7e5\n") + c.line + "\ngo depth 1\n");
    const std::vector<std::string> infos = starting_with(lines, "info string ");
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos[0].find(c.info), std::string::npos) << infos[0];
    EXPECT_NE(infos[0].find("the position stays as it was"), std::string::npos) << infos[0];
    EXPECT_EQ(best_move(lines), "0000");
    EXPECT_EQ(position.ply_state[0].key_a, key_a);
    EXPECT_EQ(position.ply_state[0].key_b, key_b);
    EXPECT_EQ(game.halfmoves_played, played);
    EXPECT_EQ(position.current_ply, 0);
    // The next good position lifts the refusal.
    lines = more("position startpos moves e2e4 e7e5\nposition startpos moves e2e4 e7e5 g1f3\ngo depth 1\n");
    EXPECT_TRUE(is_legal(best_move(lines)));
}

INSTANTIATE_TEST_SUITE_P(
    Uci, UciBadInputTest,
    ::testing::Values(
        BadInput{"IllegalMove", "position startpos moves e2e4 e7e5 e1e3", "illegal or malformed move e1e3"},
        BadInput{"MalformedMove", "position startpos moves e2e4 e7e5 g1", "illegal or malformed move g1"},
        BadInput{"MoveOfTheWrongSide", "position startpos moves e2e4 e7e5 e5e4", "illegal or malformed move e5e4"},
        BadInput{"NoKind", "position", "position takes startpos or fen"},
        BadInput{"WordBeforeMoves", "position startpos e2e4", "only moves may follow"},
        BadInput{"EmptyFen", "position fen", "fen without a position"},
        BadInput{"ShortRank", "position fen rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                 "not eight ranks of eight squares"},
        BadInput{"NineRanks", "position fen 8/8/8/8/8/8/8/8/8 w - - 0 1", "not eight ranks of eight squares"},
        BadInput{"BadLetter", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w - - 0 1",
                 "no man and no count"},
        BadInput{"BadSide", "position fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", "neither w nor b"},
        BadInput{"BadCastling", "position fen 4k3/8/8/8/8/8/8/4K3 w XY - 0 1", "damaged"},
        BadInput{"BadCounter", "position fen 4k3/8/8/8/8/8/8/4K3 w - - x 1", "damaged"},
        BadInput{"KingMissing", "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1", "cannot arise in a game"},
        BadInput{"TwoKings", "position fen k6k/8/8/8/8/8/8/4K3 w - - 0 1", "cannot arise in a game"},
        BadInput{"KingCanBeTaken", "position fen 4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "cannot arise in a game"},
        BadInput{"PawnTakesKing", "position fen 8/8/8/8/8/5k2/4P3/4K3 w - - 0 1", "cannot arise in a game"},
        BadInput{"PawnOnLastRank", "position fen 3Pk3/8/8/8/8/8/8/4K3 b - - 0 1", "cannot arise in a game"},
        BadInput{"BadMoveAfterFen", "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e3",
                 "illegal or malformed move e1e3"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Only the moves a new command adds are played; a command that does not
// continue the game sets it up again.  Promotions keep the piece asked for.
TEST_F(UciTest, PositionsContinueTheGameOrStartItAgain) {
    session("position startpos moves e2e4 e7e5\nposition startpos moves e2e4 e7e5 g1f3 b8c6\n");
    EXPECT_EQ(game.halfmoves_played, 4);
    EXPECT_EQ(board[square_of(6, 3)], KNIGHT);  // f3
    more("position startpos moves e2e4 e7e5\nposition startpos moves d2d4\n");
    EXPECT_EQ(game.halfmoves_played, 1);
    EXPECT_EQ(board[square_of(5, 2)], PAWN);  // e2 back at home
    more("position fen 8/1P6/8/8/8/8/6k1/4K3 w - - 0 1 moves b7b8n\n");
    EXPECT_EQ(board[square_of(2, 8)], KNIGHT);
    more("position fen 8/1P6/8/8/8/8/6k1/4K3 w - - 0 1 moves b7b8r\n");
    EXPECT_EQ(board[square_of(2, 8)], ROOK);
    more("position fen 8/1P6/8/8/8/8/6k1/4K3 w - - 0 1 moves b7b8\n");
    EXPECT_EQ(board[square_of(2, 8)], QUEEN);  // no letter: the queen
}

// The FEN's castling field takes away rights the board alone would give,
// and its en-passant square makes the capture legal.
TEST_F(UciTest, FenCastlingAndEnPassantFieldsCount) {
    session("position fen r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1\n");
    EXPECT_TRUE(is_legal("e1g1"));
    EXPECT_FALSE(is_legal("e1c1"));
    more("position fen r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1\n");
    EXPECT_TRUE(is_legal("e8c8"));
    EXPECT_FALSE(is_legal("e8g8"));
    more("position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1\n");
    EXPECT_TRUE(is_legal("d5e6"));
    more("position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1\n");
    EXPECT_FALSE(is_legal("d5e6"));
}

// Under Fischer random chess a castling is written and read as the king
// taking its own rook.
TEST_F(UciTest, FischerRandomCastlingIsKingTakesRook) {
    const char* castled = "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1 e8a8\n";
    std::vector<std::string> lines = session(std::string("setoption name UCI_Variant value fischerandom\n") + castled);
    EXPECT_TRUE(starting_with(lines, "info string").empty());
    EXPECT_EQ(board[square_of(7, 1)], KING);   // g1
    EXPECT_EQ(board[square_of(6, 1)], ROOK);   // f1
    EXPECT_EQ(board[square_of(3, 8)], -KING);  // c8
    EXPECT_EQ(board[square_of(4, 8)], -ROOK);  // d8
    more("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\n");
    EXPECT_TRUE(is_legal("e1h1"));
    EXPECT_TRUE(is_legal("e1a1"));
    EXPECT_FALSE(is_legal("e1g1"));
    // In orthodox chess the king moves two squares.
    lines = more(std::string("setoption name UCI_Variant value normal\n") + castled);
    EXPECT_FALSE(starting_with(lines, "info string").empty());
    more("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\n");
    EXPECT_TRUE(is_legal("e1g1"));
    EXPECT_FALSE(is_legal("e1h1"));
}

// The record files hold the UCI game as they hold an xboard game: every
// move once, the interface's moves also in the protocol trace.
TEST_F(UciTest, RecordFilesHoldTheGame) {
    // Black's only move is a7a6; after d1e1 Black has none.
    const std::string start = "position fen 7k/p6p/7P/P7/8/8/8/2K3R1 w - - 0 1 moves c1d1";
    const std::vector<std::string> lines = session(start + "\ngo depth 2\n" + start + " a7a6 d1e1\ngo depth 1\n");
    const std::vector<std::string> moves = starting_with(lines, "bestmove ");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], "bestmove a7a6");
    EXPECT_EQ(moves[1], "bestmove 0000");
    close_game_record();
    close_gameinfo();
    // The interface's moves as words, the engine's as the command loop
    // records its own: squares, the promotion letter or a blank, a blank.
    const std::string games = read_file("games.txt");
    EXPECT_NE(games.find("[Event \"x\"]\n c1d1 a7a6   d1e1 "), std::string::npos) << games;
    EXPECT_EQ(count_of(games, "a7a6"), 1);
    const std::string trace = read_file("gameinfo.trc");
    EXPECT_NE(trace.find("Opponent move: c1d1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Opponent move: d1e1"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Opponent move: a7a6"), std::string::npos) << trace;
    EXPECT_NE(trace.find("best move so far: a7a6"), std::string::npos) << trace;
}

// The front end looks at the search (its lines, the table's line after each
// iteration, the input) without changing it: the same move and the same
// node count as a move computation on its own.
TEST_F(UciTest, TheSearchGoesAsWithoutTheFrontEnd) {
    const char* fen = "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1";
    settings.use_hashtables = 1;
    const std::vector<std::string> lines = session(std::string("position fen ") + fen + "\ngo depth 3\n");
    const std::vector<std::string> infos = starting_with(lines, "info depth 3 ");
    ASSERT_FALSE(infos.empty());
    const long long nodes = info_number(infos.back(), "nodes");
    // After an iteration the line comes from the table, several moves long.
    const std::string third = starting_with(lines, "info depth 2 ").back();
    EXPECT_NE(third.find(' ', third.find(" pv ") + 5), std::string::npos) << third;
    const std::string move = best_move(lines);

    reset_castling_rights();
    load("r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R/w");
    clear_hash_table();
    game.engine_side = position.side_to_move;
    clear_level();
    settings.brute_force_depth = 3;
    output_capture_begin();
    compute_move();
    output_capture_end();
    EXPECT_EQ(static_cast<long long>(korvane::search.node_count), nodes);
    char text[UCI_MOVE_TEXT_SIZE];
    uci_move_text(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to, text);
    EXPECT_EQ(move, text);
}
