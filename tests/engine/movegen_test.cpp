// Move generator, attack maps and check state: list order, king safety,
// check evasion, castling, promotions, the selective filter and the
// variants' own rules.
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/rules/attacks.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

using GeneratorTest = RulesTest;

TEST_F(GeneratorTest, StartPositionListsPawnsThenKnightsInTableOrder) {
    load_game(ORTHODOX_START);
    MoveList expected;
    for (int file = 1; file <= 8; ++file) {
        expected.emplace_back(30 + file, 40 + file);  // single step
        expected.emplace_back(30 + file, 50 + file);  // double step
    }
    expected.insert(expected.end(), {{22, 41}, {22, 43}, {27, 46}, {27, 48}});
    EXPECT_EQ(root_moves(), expected);
    EXPECT_EQ(korvane::search.ply[0].move_count, 20);
    EXPECT_EQ(korvane::search.ply[0].in_check, 0);
}

TEST_F(GeneratorTest, PromotionsComeAsCodeGroupsAndUnderPromotionsByCondition) {
    load_game("r7/1P6/8/8/8/8/8/1K5k/w");
    EXPECT_EQ(moves_from(root_moves(), 82), (std::vector<int>{116, 119, 111, 114}));
    korvane::search.stalemate_count = 1;
    EXPECT_EQ(moves_from(root_moves(), 82),
              (std::vector<int>{116, 117, 118, 119, 111, 112, 113, 114}));
}

TEST_F(GeneratorTest, InCheckOnlyCheckLineMovesAndSafeKingSteps) {
    // White king e1 checked by the bishop on b4.
    load_game("4k3/8/8/8/1b6/8/8/1N2K3/w");
    MoveList moves = root_moves();
    EXPECT_EQ(korvane::search.ply[0].in_check, 1);
    EXPECT_EQ(target_set(moves, 22), (std::set<int>{43, 34}));      // c3, d2; not a3
    EXPECT_EQ(target_set(moves, 25), (std::set<int>{24, 26, 35, 36}));  // not d2
}

TEST_F(GeneratorTest, KingMayNotStepAlongTheCheckingLine) {
    // The rook's map, made with the king on e4, shows e3 free; the x-ray rule
    // refuses it, e5 is refused by the map.
    load_game("4r2k/8/8/8/4K3/8/8/8/w");
    EXPECT_EQ(target_set(root_moves(), 55), (std::set<int>{44, 46, 54, 56, 64, 66}));
}

TEST_F(GeneratorTest, AStepAwayFromACheckingPawnIsAllowed) {
    load_game("7k/8/8/3p4/4K3/8/8/8/w");
    std::set<int> targets = target_set(root_moves(), 55);
    EXPECT_EQ(check.indicator, -9);
    EXPECT_TRUE(targets.count(46));  // f3 lies behind the king on the pawn's line
}

TEST_F(GeneratorTest, CastlingOnlyThroughFreeUnattackedSquares) {
    load_game("r3k2r/8/8/8/8/8/8/R3K2R/w");
    MoveList moves = root_moves();
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[moves.size() - 2], Move(25, 27));
    EXPECT_EQ(moves.back(), Move(25, 23));

    // A rook on f8 covers f1: no king-side castling; d8 covers d1: none at all
    // with both; while the king is attacked, never.
    load_game("r3kr2/8/8/8/8/8/8/R3K2R/w");
    EXPECT_EQ(target_set(root_moves(), 25).count(27), 0u);
    load_game("r2rkr2/8/8/8/8/8/8/R3K2R/w");
    EXPECT_EQ(target_set(root_moves(), 25).count(23), 0u);
    load_game("r3k2r/8/8/8/4r3/8/8/R3K2R/w");
    std::set<int> king = target_set(root_moves(), 25);
    EXPECT_EQ(king.count(27) + king.count(23), 0u);
}

TEST_F(GeneratorTest, WildcastleCastlesFromD1) {
    play_variant(settings.variant_wildcastle);
    load_game("4k3/8/8/8/8/8/8/R2K3R/w");
    // The loader keeps rights only for a king on e1; a game could bring them
    // here, so they are granted by hand.
    position.ply_state[0].castle_white_short = 1;
    position.ply_state[0].castle_white_long = 1;
    MoveList moves = root_moves();
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[moves.size() - 2], Move(24, 27));
    EXPECT_EQ(moves.back(), Move(24, 23));
    EXPECT_EQ(target_set(moves, 25).size(), 0u);
}

TEST_F(GeneratorTest, CastlingNeedsItsKingAndRookWhateverTheRights) {
    // Fischerandom keeps rights for a shuffled back rank; without the king on
    // e1 (or the rook in the corner) no castling is listed.
    play_variant(settings.variant_fischerandom);
    load_game("4k3/8/8/8/8/8/8/RK5R/w");
    MoveList moves = root_moves();
    EXPECT_EQ(moves_from(moves, 25).size(), 0u);
    load_game("4k3/8/8/8/8/8/8/4K2B/w");
    EXPECT_EQ(target_set(root_moves(), 25).count(27), 0u);
}

TEST_F(GeneratorTest, AttackMapsHoldTheCheapestAttacker) {
    load_game("7k/8/8/8/8/8/8/R3K3/w");
    position.side_to_move = BLACK;
    korvane::search.prepare_root_list();  // scans white
    for (int square = 31; square <= 91; square += 10) EXPECT_EQ(white_attacks[square], ROOK);
    for (int square : {22, 23, 24, 25}) EXPECT_EQ(white_attacks[square], ROOK) << square;
    for (int square : {34, 35, 36, 26}) EXPECT_EQ(white_attacks[square], KING) << square;
    EXPECT_EQ(white_attacks[27], NO_WHITE_ATTACKER);

    load_game("7k/8/8/8/8/2P2N2/8/K7/w");
    position.side_to_move = BLACK;
    korvane::search.prepare_root_list();
    EXPECT_EQ(white_attacks[54], PAWN);    // d4: pawn and knight
    EXPECT_EQ(white_attacks[65], KNIGHT);  // e5: knight only
}

TEST_F(GeneratorTest, ScanRecordsCheckAndMarksTheCheckLine) {
    load_game("4k3/8/8/8/8/8/8/K3R3/b");
    position.side_to_move = WHITE;
    scan_for_opponent();
    EXPECT_EQ(check.indicator, 10);
    EXPECT_EQ(check.checking_square, 25);
    EXPECT_EQ(check.second_direction, 0);
    for (int square = 25; square <= 85; square += 10) EXPECT_EQ(check.line[square], 1);
    EXPECT_EQ(check.line[95], 0);
    clear_check_line();
    for (int square = 21; square <= 98; ++square) EXPECT_EQ(check.line[square], 0) << square;
}

TEST_F(GeneratorTest, DoubleCheckLeavesOnlyKingMoves) {
    // Discovered double check: bishop b5 and knight d6; bishops are walked
    // before knights, so the knight is the second checker.
    load_game("r3k3/8/3N4/1B6/8/8/8/4K3/b");
    MoveList moves = root_moves();
    EXPECT_EQ(check.indicator, 11);
    EXPECT_EQ(check.second_direction, 21);
    for (const Move& move : moves) EXPECT_EQ(move.first, 95);
    EXPECT_FALSE(moves.empty());
}

TEST_F(GeneratorTest, PawnAndKnightCheckIsRecordedAsPawnCheckAndCaughtNextPly) {
    load_game("2b1k3/3P4/5N2/8/8/8/8/4K3/b");
    MoveList moves = root_moves();
    EXPECT_EQ(check.checking_square, 84);
    EXPECT_EQ(check.second_direction, 0);
    ASSERT_EQ(moves_from(moves, 93), (std::vector<int>{84}));  // only the capture of d7
    // After Bxd7 the knight still checks: white's generation can take the king.
    korvane::search.play_move(93, 84);
    position.side_to_move = BLACK;
    check.king_capture_flag = 0;
    scan_for_opponent();
    position.side_to_move = WHITE;
    check.king_capture_flag = 0;
    korvane::search.generate_list();
    EXPECT_EQ(check.king_capture_flag, 1);
    EXPECT_EQ(korvane::search.ply[1].legal_count, LEGAL_NOT_JUDGED);
}

TEST_F(GeneratorTest, GivesCheckSeesLinesFromTheDestination) {
    load_game("3k4/8/8/8/3R4/8/8/K7/w");
    EXPECT_EQ(gives_check(54, 74), 1);
    load_game("8/8/8/8/3R4/8/8/K2k4/w");
    EXPECT_EQ(gives_check(54, 74), 0);  // the rook itself still stands on d4
}

TEST_F(GeneratorTest, SelectiveFilterKeepsOnlyForcingMoves) {
    load_game("4k3/8/8/3p4/8/8/3P2P1/1R2K1N1/w");
    korvane::search.iteration_depth = 2;
    selective_filter.iteration_depth = 2;
    korvane::search.horizon = 0;
    selective_filter.horizon = 0;
    position.current_ply = 1;  // any ply but the root of a mate search
    EXPECT_TRUE(selective_filter_accepts(22, 92));   // Rb8+ gives check
    EXPECT_FALSE(selective_filter_accepts(22, 23));  // a quiet rook move
    EXPECT_FALSE(selective_filter_accepts(27, 46));  // Nf3, quiet
    position.current_ply = 0;
    selective_filter.on = 1;
    korvane::search.prepare_root_list();  // the root list clears the flag and marks it
    EXPECT_EQ(selective_filter.on, 0);
    EXPECT_EQ(happens[16], 'F');
    // Inside the generator: only the check survives, the rest are counted.
    position.current_ply = 1;
    position.ply_state[1] = position.ply_state[0];
    selective_filter.on = 1;
    rejected_count = 0;
    position.side_to_move = BLACK;
    check.king_capture_flag = 0;
    scan_for_opponent();
    position.side_to_move = WHITE;
    generation_mode = GENERATION_MODE;
    generate_moves();
    ASSERT_EQ(generated_count, 1);
    EXPECT_EQ(Move(move_from[1][0], move_to[1][0]), Move(22, 92));
    EXPECT_GT(rejected_count, 10);
}

TEST_F(GeneratorTest, SelectiveFilterRulesForPawnsAndCaptures) {
    load_game("4k3/8/1p6/8/2P5/8/P7/4K3/w");
    korvane::search.iteration_depth = 1;
    selective_filter.iteration_depth = 1;
    korvane::search.horizon = 0;
    selective_filter.horizon = 0;
    position.current_ply = 1;
    EXPECT_FALSE(selective_filter_accepts(31, 51));  // to the fourth rank: no rule
    EXPECT_FALSE(selective_filter_accepts(53, 63));  // c5: b6 holds a black pawn (T + 9)
    load_game("4k3/8/8/8/2P5/8/8/4K3/w");
    position.current_ply = 1;
    EXPECT_TRUE(selective_filter_accepts(53, 63));   // c5 free of black pawns
    // Captures: gain against d = ply - horizon.
    load_game("4k3/8/8/3p4/8/8/8/3QK3/w");
    position.current_ply = 1;
    korvane::search.horizon = 0;
    selective_filter.horizon = 0;
    position.side_to_move = BLACK;
    korvane::search.prepare_root_list();  // black's map: d5 undefended
    position.side_to_move = WHITE;
    EXPECT_TRUE(selective_filter_accepts(24, 64));   // Qxd5: gain 100 at d = 1
    korvane::search.horizon = -4;                                    // d = 5: gain 100 is too little
    selective_filter.horizon = -4;
    EXPECT_FALSE(selective_filter_accepts(24, 64));
}

// The generator filters as it goes; its list must be the full list with
// exactly the moves the filter refuses left out (promotions and castlings
// never meet the filter), and each left-out move counted.  Pawn pushes to the fifth and
// sixth ranks, pawn checks, captures and piece checks for both colours, in
// a mate search's root and at an ordinary ply.
TEST_F(GeneratorTest, FilteredListIsTheFullListLessTheRefusedMoves) {
    const char* const positions[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/b",
        "3k4/2p1P3/8/1P1P1P2/8/8/8/4K2R/w",
        "4k2r/8/8/8/1p1p1p2/8/2P1p3/3K4/b",
    };
    for (const char* position : positions)
        for (int depth : {0, 2}) {
            load_game(position);
            korvane::search.iteration_depth = depth;
            korvane::search.horizon = 0;
            MoveList all = root_moves();
            MoveList expected;
            for (const Move& move : all) {
                const bool castling = (board[move.first] == KING || board[move.first] == -KING) &&
                                      (move.second - move.first == 2 || move.first - move.second == 2);
                if (castling || is_promotion_code(move.second) ||
                    selective_filter_accepts(move.first, move.second))
                    expected.push_back(move);
            }
            korvane::search.prepare_root_list(0, 0, true);
            MoveList filtered;
            for (int i = 0; i < generated_count; ++i) filtered.emplace_back(move_from[0][i], move_to[0][i]);
            EXPECT_EQ(filtered, expected) << position << " depth " << depth;
            EXPECT_EQ(rejected_count, static_cast<int32_t>(all.size() - expected.size())) << position;
            EXPECT_LT(expected.size(), all.size()) << position;
        }
}

TEST_F(GeneratorTest, AnEnPassantCaptureOnlyPassesTheFilterByGivingCheck) {
    // d7-d5 has just been played; the c7 pawn keeps the pawn-advance rule
    // from accepting exd6 as a free pawn reaching the sixth rank.
    load_game("4k3/2p5/8/3pP3/8/8/8/4K3/w");
    korvane::search.iteration_depth = 2;
    selective_filter.iteration_depth = 2;
    korvane::search.horizon = 0;
    selective_filter.horizon = 0;
    position.current_ply = 1;
    EXPECT_FALSE(selective_filter_accepts(65, 74));
    load_game("8/2p1k3/8/3pP3/8/8/8/4K3/w");
    position.current_ply = 1;
    EXPECT_TRUE(selective_filter_accepts(65, 74));  // exd6+ checks e7
}

TEST_F(GeneratorTest, ListsNeverOverflowTheirRows) {
    // Pawns promoting in the tree can bring a list beyond the eleven men a
    // position string may hold: twenty-two queens, far beyond 90 moves, end
    // with their marker inside the row.
    load_game("8/8/8/8/8/8/8/K7/w");
    int placed = 0, seen = 0;
    for (int square = 98; square > 21 && placed < 22; --square) {
        if (!is_board_square(square) || seen++ % 2 != 0) continue;
        board[square] = QUEEN;
        list_add(position.piece_list[WHITE_QUEENS], square);
        ++placed;
    }
    ASSERT_EQ(position.piece_list[WHITE_QUEENS].count, 22);
    MoveList moves = root_moves();
    EXPECT_GT(moves.size(), 90u);
    EXPECT_LT(moves.size(), static_cast<size_t>(MOVE_ROW_ROOM));
    EXPECT_EQ(move_from[0][moves.size()], LIST_END);
    // A ply without a row of its own gets no moves and writes nowhere.
    position.current_ply = MOVE_LIST_PLIES;
    generation_mode = GENERATION_MODE;
    generate_moves();
    EXPECT_EQ(generated_count, 0);
    position.current_ply = 0;
}

TEST_F(GeneratorTest, PositionsWithoutKingsOrWithPawnsOnTheEdgeRanks) {
    load_game("P6P/8/8/8/8/8/8/p6p/w");
    EXPECT_EQ(position.white_king_square, 0);
    MoveList white = root_moves();
    EXPECT_TRUE(white.empty());
    load_game("8/8/8/8/8/8/8/P6p/w");
    // A white pawn on its first rank may step once or twice.
    EXPECT_EQ(moves_from(root_moves(), 21), (std::vector<int>{31, 41}));
}

// Two white pawns, d4 and f4, both attack the black king on e5 (a loaded
// position, no game reaches it).  Each pawn check replaces the one before,
// so the pawn later in the piece list is the one recorded; the list is put
// in both orders.
TEST_F(GeneratorTest, OfTwoCheckingPawnsTheLaterInTheListIsRecorded) {
    struct Case {
        int first, second, indicator;
    };
    for (const Case& c : {Case{54, 56, 9}, Case{56, 54, 11}}) {
        load_game("8/8/8/4k3/3P1P2/8/8/4K3/b");
        PieceList& pawns = position.piece_list[WHITE_PAWNS];
        ASSERT_EQ(pawns.count, 2);
        pawns.squares[0] = static_cast<int8_t>(c.first);
        pawns.squares[1] = static_cast<int8_t>(c.second);
        scan_side_that_moved();
        EXPECT_EQ(check.indicator, c.indicator) << c.first;
        EXPECT_EQ(check.checking_square, c.second) << c.first;
        EXPECT_EQ(check.king_square, 65) << c.first;
        EXPECT_EQ(check.second_direction, 0) << c.first;
        EXPECT_EQ(check.line[c.second], 1) << c.first;
        clear_check_line();
    }
    // No pawn on the king: no check, though both pawns mark their squares.
    load_game("8/8/8/8/3P1P2/8/8/k3K3/b");
    scan_side_that_moved();
    EXPECT_EQ(check.indicator, 0);
    EXPECT_EQ(white_attacks[65], PAWN);
}

using VariantRulesTest = RulesTest;

TEST_F(VariantRulesTest, GridchessMovesMustLeaveTheCell) {
    play_variant(settings.variant_gridchess);
    load_game("4k3/8/8/8/8/P7/1P6/4K3/w");
    MoveList moves = root_moves();
    EXPECT_TRUE(moves_from(moves, 41).empty());                   // a3-a4 stays in its cell
    EXPECT_EQ(moves_from(moves, 32), (std::vector<int>{42, 52}));  // b2-b3, b2-b4
    EXPECT_EQ(target_set(moves, 25), (std::set<int>{24, 34}));  // e2, f1, f2 share its cell
}

TEST_F(VariantRulesTest, ShatranjPawnsAndAlfils) {
    play_variant(settings.variant_shatranj);
    load_game("4k3/8/8/8/8/8/1PPP4/2B1K3/w");
    MoveList moves = root_moves();
    EXPECT_EQ(moves_from(moves, 33), (std::vector<int>{43}));        // single step only
    EXPECT_EQ(target_set(moves, 23), (std::set<int>{41, 45}));       // a3, e3 over b2, d2
    // Any promotion code makes the ferz.
    load_game("4k3/P7/8/8/8/8/8/4K3/w");
    korvane::search.play_move(81, 119);
    EXPECT_EQ(board[91], QUEEN);
    EXPECT_EQ(position.piece_list[WHITE_QUEENS].count, 1);
}

TEST_F(VariantRulesTest, KnightLeapersOfTheKnightAsVariants) {
    play_variant(settings.variant_knight_as_korvane);
    load_game("4k3/8/8/8/8/8/8/1N2K3/w");
    EXPECT_EQ(target_set(root_moves(), 22), (std::set<int>{41, 43, 34, 24, 42}));

    reset_engine_state();
    play_variant(settings.variant_knight_as_alfil);
    // From the corners the alfil leaps of 22 point beyond the board.
    load_game("7N/8/8/8/8/8/8/N3K2k/w");
    EXPECT_EQ(target_set(root_moves(), 21), (std::set<int>{42, 33, 43}));
    EXPECT_EQ(target_set(root_moves(), 98), (std::set<int>{77, 86, 76}));
}

TEST_F(VariantRulesTest, NightriderRidesAlongItsLeaps) {
    play_variant(settings.variant_nightrider);
    load_game("4k3/8/8/8/8/8/8/H3K3/w");
    EXPECT_EQ(target_set(root_moves(), 21), (std::set<int>{42, 63, 84, 33, 45, 57}));
    load_game("4k3/8/8/2P5/8/8/8/H3K3/w");
    EXPECT_EQ(target_set(root_moves(), 21).count(84), 0u);  // blocked on c5
    // It gives check along its line, and the check line follows the leaps.
    load_game("8/3k4/8/8/8/8/8/H3K3/b");
    EXPECT_EQ(gives_check(21, 21), 1);
    position.side_to_move = WHITE;
    scan_for_opponent();
    EXPECT_EQ(check.indicator, 21);
    EXPECT_EQ(check.line[21] + check.line[42] + check.line[63], 3);
    clear_check_line();
    load_game("8/3k4/8/2P5/8/8/8/H3K3/b");
    EXPECT_EQ(gives_check(21, 21), 0);
}

TEST_F(VariantRulesTest, ChancellorAndArchbishopLeapAfterTheirLines) {
    play_variant(settings.variant_chancellor);
    load_game("4k3/8/8/8/8/8/8/Q3K3/w");
    std::vector<int> chancellor = moves_from(root_moves(), 21);
    // Rook lines first (-1, +10, +1, -10), then the knight leaps.
    EXPECT_EQ(chancellor, (std::vector<int>{31, 41, 51, 61, 71, 81, 91, 22, 23, 24, 42, 33}));
    reset_engine_state();
    play_variant(settings.variant_archbishop);
    load_game("4k3/8/8/8/8/8/8/Q3K3/w");
    EXPECT_EQ(moves_from(root_moves(), 21),
              (std::vector<int>{32, 43, 54, 65, 76, 87, 98, 42, 33}));
    EXPECT_EQ(gives_check(21, 74), 1);  // d6 checks e8 by the knight's leap
}

TEST_F(VariantRulesTest, KnightmateRoyalKnightAndMann) {
    play_variant(settings.variant_knightmate);
    load_game(KNIGHTMATE_START);
    MoveList moves = root_moves();
    EXPECT_EQ(moves.size(), 18u);  // 16 pawn moves, the royal knight to d3 and f3
    EXPECT_EQ(target_set(moves, 25), (std::set<int>{44, 46}));
    EXPECT_TRUE(moves_from(moves, 22).empty());  // the mann is boxed in
    EXPECT_EQ(piece_letters[KING], 'U');
    EXPECT_EQ(piece_letters[KNIGHT], 'M');
}

TEST_F(VariantRulesTest, KnightwazirFreezesGuardedMenAndTheKing) {
    play_variant(settings.variant_knight_as_wazir);
    load_game("4k3/8/8/8/8/2N5/1P6/4K1N1/w");
    MoveList moves = root_moves();
    EXPECT_TRUE(moves_from(moves, 43).empty());  // the c3 knight is guarded by b2
    EXPECT_TRUE(moves_from(moves, 25).empty());  // the king never moves
    EXPECT_FALSE(moves_from(moves, 27).empty());
    position.side_to_move = BLACK;
    korvane::search.prepare_root_list();  // scans white
    EXPECT_EQ(white_attacks[64], NO_WHITE_ATTACKER);  // d5: a frozen knight attacks nothing
    EXPECT_EQ(white_attacks[34], NO_WHITE_ATTACKER);  // d2: the king attacks nothing
    EXPECT_EQ(white_attacks[35], KNIGHT);             // e2: the free g1 knight
}

TEST_F(VariantRulesTest, KnightwazirFrozenPawnGivesNoCheck) {
    // d4 is guarded by c3 and stands still; f4 is free.  Whichever comes
    // first in the list, the check is f4's, and d4 marks neither c5 nor e5.
    play_variant(settings.variant_knight_as_wazir);
    for (bool frozen_last : {false, true}) {
        load_game("8/8/8/4k3/3P1P2/2P5/8/4K3/b");
        PieceList& pawns = position.piece_list[WHITE_PAWNS];
        ASSERT_EQ(pawns.count, 3);
        const int8_t order[2][3] = {{54, 56, 43}, {56, 43, 54}};
        for (int i = 0; i < 3; ++i) pawns.squares[i] = order[frozen_last][i];
        scan_side_that_moved();
        EXPECT_EQ(check.indicator, 9) << frozen_last;
        EXPECT_EQ(check.checking_square, 56) << frozen_last;
        EXPECT_EQ(white_attacks[63], NO_WHITE_ATTACKER) << frozen_last;  // c5
        clear_check_line();
    }
}

}  // namespace
