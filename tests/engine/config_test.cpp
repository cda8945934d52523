// The configuration file reader: echo lines, the order-dependent shatranj
// and variant rules, number reading, damaged files, and the example file
// shipped with the engine.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine_fixture.h"

using namespace korvane;
using namespace std::string_literals;

namespace {

// Writes small configuration files, has the engine read them, and compares the printed echo and
// the global settings with what the format rules predict. Most tests pass text to read_echo(),
// which writes the fixture's temporary file, captures what the reader prints and strips the two
// reader messages, so that only the echo lines are left. The settings and variant_selected are
// globals that outlive one read, so table and random tests put them back before a row or round
// that could be affected by an earlier one. Fixed tables cover the exact rules, while two seeded
// random tests compare well-formed files with a small model and check that damaged files still
// give recognisable output.
const std::string DONE = "\ndone. \n\n";

class ConfigTest : public EngineTest {
protected:
    // The process id and the test name both go into the path, so test processes running side by
    // side, or two tests of this fixture, do not overwrite each other's file.
    void SetUp() override {
        EngineTest::SetUp();
        path_ = ::testing::TempDir() + "korvane_config_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    }
    // Some tests never write the file. std::remove() then only returns an error, which is ignored
    // on purpose here.
    void TearDown() override {
        std::remove(path_.c_str());
        EngineTest::TearDown();
    }

    // Binary mode keeps "\r\n" and stray bytes exactly as given, and writing by size carries NUL
    // bytes through. Truncation matters because one test writes the same path many times, and a
    // shorter file must not keep the tail of a longer one.
    void write_file(const std::string& content) {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    // Everything read_configuration() prints for a file holding `content`.
    std::string read_output(const std::string& content) {
        write_file(content);
        // Capture starts after the file is written and closed, so the returned text holds only
        // what the reader itself prints.
        output_capture_begin();
        read_configuration(path_.c_str());
        return output_capture_end();
    }

    // Built from path_ at each call, because the reader's first message contains the path and
    // path_ has no value before SetUp().
    std::string header() const { return "\n" + path_ + " found. Loading values....   \n\n"; }

    // The echo lines alone, after checking the two reader messages around them.
    std::string read_echo(const std::string& content) {
        std::string output = read_output(content);
        std::string head = header();
        // The size test must come first. It keeps the two messages from being matched against
        // overlapping text, and it keeps output.size() - DONE.size() from wrapping around when the
        // output is shorter than DONE.
        bool framed = output.size() >= head.size() + DONE.size() && output.compare(0, head.size(), head) == 0 &&
                      output.compare(output.size() - DONE.size(), DONE.size(), DONE) == 0;
        // An EXPECT is used because the fatal ASSERT macros can only return from a void function.
        // A caller that must stop on a bad frame checks HasFailure() itself.
        EXPECT_TRUE(framed) << output;
        // Returning the whole output lets the caller's own comparison fail with the full text in
        // view, and avoids a substr() whose length would have wrapped around.
        if (!framed) return output;
        return output.substr(head.size(), output.size() - head.size() - DONE.size());
    }

    std::string path_;
};

// Every 32-bit setting, for comparing whole configurations.
// What the reader keeps of `number` for `key`: the nearer end of the key's
// range for a number outside it.
int32_t kept_value(const char* key, int64_t number) {
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) {
        if (std::string(configuration_key_name(index)) != key) continue;
        int32_t minimum = 0, maximum = 0;
        configuration_key_range(index, minimum, maximum);
        // The comparison is done in 64 bits and narrowed only afterwards. A number such as
        // 5000000000 therefore becomes the key's maximum instead of being cut to its low 32 bits
        // first.
        return static_cast<int32_t>(number < minimum ? minimum : number > maximum ? maximum : number);
    }
    // A misspelt key in a test marks that test as failed. The 0 returned afterwards only lets the
    // function finish.
    ADD_FAILURE() << "no key " << key;
    return 0;
}

// Returns copies, so a vector taken before a read can be compared with one taken after it.
// variant_selected is added at the end because it lives outside the settings object. A setting
// left out of this list would not be noticed by the tests that compare vectors, so a new one has
// to be added here too.
std::vector<int32_t> all_settings() {
    return {settings.variant_nightrider, settings.variant_knightmate, settings.variant_chancellor, settings.variant_archbishop,
            settings.variant_knight_as_wazir, settings.variant_knight_as_ferz, settings.variant_knight_as_korvane, settings.variant_knight_as_alfil,
            settings.variant_extinct, settings.variant_gridchess, settings.variant_rooksquare, settings.variant_shatranj,
            settings.variant_fischerandom, settings.variant_nocastle, settings.variant_wildcastle, settings.quiet_experiment,
            settings.depth_quiet, settings.pawn_piece_value, settings.knight_piece_value, settings.bishop_piece_value,
            settings.rook_piece_value, settings.queen_piece_value, settings.brute_force_depth, settings.check_search_depth,
            settings.mate_search_depth, settings.iterativ_search, settings.always_cut_search, settings.simple_killers,
            settings.use_hashtables, settings.magic_number, settings.selektiv_search_dynamic, settings.full_evaluation,
            settings.selektiv_search_initiative, settings.exchange_factor, settings.bishop_pair, settings.king_in_centre,
            settings.king_in_corner, settings.pieces_near_enemy_king, settings.rooks_placement, settings.mobility_weight,
            settings.centre_weight, settings.open_weight, settings.king_safety_weight, settings.open_random_moves_weight,
            settings.pawn_structure_weight, settings.resign_in_lost_position, settings.adjust_time, settings.move_overhead, settings.draw_score,
            variant_selected};
}

struct EchoCase {
    const char* name;
    // A std::string rather than a char pointer, because two rows contain NUL bytes in the middle
    // of the file text.
    std::string file;
    std::string echo;
    int32_t* setting;  // the setting to check afterwards (nullptr: none)
    int32_t value;
    int32_t selected;  // variant_selected afterwards
};

}  // namespace

TEST_F(ConfigTest, EmptyAndMissingFilesKeepBuiltInValues) {
    std::vector<int32_t> built_in = all_settings();
    // A file without entries still counts as found: both reader messages appear with nothing
    // between them.
    EXPECT_EQ(read_output(""), header() + DONE);
    EXPECT_EQ(all_settings(), built_in);

    std::string missing = ::testing::TempDir() + "korvane_no_such_file.ini";
    // The missing file gives a single message of its own, without the found and done lines, so
    // read_echo() would report a bad frame here. The output is captured by hand instead.
    output_capture_begin();
    read_configuration(missing.c_str());
    EXPECT_EQ(output_capture_end(), "\nNo " + missing + " file found - setting internal default values.\n\n");
    EXPECT_EQ(all_settings(), built_in);
}

// Compares the complete output once, byte for byte, so the blank lines around the echo are pinned
// down as well as the echo line. The label is padded to 29 characters, which puts the equals sign
// in the same column for each key.
TEST_F(ConfigTest, SingleEntryPrintsItsEchoBetweenTheReaderMessages) {
    EXPECT_EQ(read_output("*pawn_piece_value 120\n"), header() + "pawn piece value             = 120\n" + DONE);
    EXPECT_EQ(settings.pawn_piece_value, 120);
}

// Many rows come in pairs that differ only in the order of entries, because an entry is applied as
// soon as it is read. With gridchess first, open_random_moves_weight 5 is stored as 16; with
// gridchess second, the 5 stays. Shatranj treats mobility_weight the same way. Switching shatranj
// off again frees the weights, yet variant_selected stays 1.
TEST_F(ConfigTest, EchoLinesAndStoredValues) {
    // Together with the 13 letters of centre_weight this makes one word of 132 characters. The
    // reader has to treat it as a single unknown key; if it split the word, the last part could
    // pass for a real key and change centre_weight from 16 to 20.
    const std::string long_key(119, 'x');
    // The later rows show how the file is cut into words. An asterisk starts an entry, white space
    // may stand between it and the key, and the next word is the value whatever it looks like. In
    // "*no_such_key *centre_weight 20" the word "*centre_weight" is taken as the unknown key's
    // value, so centre_weight stays 16. In the row with 5000 nines the value runs on through
    // "*open_weight", since no white space separates them; the 9 after it is then free text and
    // open_weight keeps 3.
    const EchoCase cases[] = {
        {"number", "*centre_weight 20", "centre weight                = 20\n", &settings.centre_weight, 20, 0},
        {"negative number", "*centre_weight -40", "centre weight                = -40\n", &settings.centre_weight, -40, 0},
        {"not a number", "*bishop_pair abc", "bishop pair                  = 0\n", &settings.bishop_pair, 0, 0},
        {"digits then text", "*magic_number +12abc", "magic number                 = 12\n", &settings.magic_number, 12, 0},
        {"saturates", "*queen_piece_value 99999999999", "queen piece value            = 2147483647\n",
         &settings.queen_piece_value, INT32_MAX, 0},
        {"check depth", "*check_search_depth 2", "check_search_depth           = 2 ply\n", &settings.check_search_depth, 2, 0},
        {"mate depth", "*mate_search_depth 5",
         "mate_search_depth            = 5 thousands of positions to search\n", &settings.mate_search_depth, 5, 0},
        {"switch on", "*quiet_experiment 2", "quiet experiment             = on\n", &settings.quiet_experiment, 2, 0},
        {"switch off", "*iterativ_search 0", "iterativ_search              = off\n", &settings.iterativ_search, 0, 0},
        {"cut always", "*always_cut_search 2", "always_cut_search            = yes [always]\n",
         &settings.always_cut_search, 2, 0},
        {"cut material", "*always_cut_search 0", "always_cut_search            = no [only material]\n",
         &settings.always_cut_search, 0, 0},
        {"full evaluation off", "*full_evaluation 0", "full evaluation              = no/only material\n",
         &settings.full_evaluation, 0, 0},
        {"initiative", "*selektiv_search_initiative 1", "selektiv search initiative   = yes\n",
         &settings.selektiv_search_initiative, 1, 0},
        {"king in centre no", "*king_in_centre 0", "king in centre               = no\n", &settings.king_in_centre, 0, 0},
        {"resign", "*resign_in_lost_position 0", "resign in lost position      = no\n",
         &settings.resign_in_lost_position, 0, 0},
        {"killers none", "*simple_killers 0", "simple_killers               = no\n", &settings.simple_killers, 0, 0},
        {"killers mate 1", "*simple_killers 1", "simple_killers               = 1 [mate]\n", &settings.simple_killers, 1, 0},
        {"killers mate 2", "*simple_killers 2", "simple_killers               = 2 [mate]\n", &settings.simple_killers, 2, 0},
        {"killers advanced", "*simple_killers -1", "simple_killers               = -1 [advanced]\n",
         &settings.simple_killers, -1, 0},
        {"hash full", "*use_hashtables 80", "use_hashtables               = yes\n full use of hash\n",
         &settings.use_hashtables, 80, 0},
        {"hash 77", "*use_hashtables 77", "use_hashtables               = yes\n full use of hash\n",
         &settings.use_hashtables, 77, 0},
        {"hash 76", "*use_hashtables 76", "use_hashtables               = yes\n", &settings.use_hashtables, 76, 0},
        {"hash negative", "*use_hashtables -3", "use_hashtables               = no\n", &settings.use_hashtables, -3, 0},
        {"dynamic normal", "*selektiv_search_dynamic 8", "selektiv search dynamic      = normal\n",
         &settings.selektiv_search_dynamic, 8, 0},
        {"dynamic off", "*selektiv_search_dynamic 100", "selektiv search dynamic      = off\n",
         &settings.selektiv_search_dynamic, 100, 0},
        {"dynamic number", "*selektiv_search_dynamic 50", "selektiv search dynamic      = 50\n",
         &settings.selektiv_search_dynamic, 50, 0},
        {"quiet depth alone is silent", "*depth_quiet 4", "", &settings.depth_quiet, 4, 0},
        {"quiet depth after experiment", "*quiet_experiment 1 *depth_quiet 4",
         "quiet experiment             = on\nquiet depth                  = 4\n", &settings.depth_quiet, 4, 0},
        {"quiet depth 0 is silent", "*quiet_experiment 1 *depth_quiet 0",
         "quiet experiment             = on\n", &settings.depth_quiet, 0, 0},
        {"variant on", "*variant_knightmate 1", "\nvariant 'knightmate' selected\n", &settings.variant_knightmate, 1, 1},
        {"variant wazir number", "*variant_knight_as_wazir 3", "\nvariant 'knightwazir' selected\n",
         &settings.variant_knight_as_wazir, 3, 1},
        {"variant off is silent", "*variant_nocastle 0", "", &settings.variant_nocastle, 0, 0},
        {"pawnfreeze sets rooksquare silently", "*variant_pawnfreeze 1", "", &settings.variant_rooksquare, 1, 0},
        {"selective depth ignored", "*selective_depth 9", "", nullptr, 0, 0},
        {"random weight plain", "*open_random_moves_weight 5", "open random moves weight     = 5\n",
         &settings.open_random_moves_weight, 5, 0},
        {"random weight after variant", "*variant_gridchess 1\n*open_random_moves_weight 5",
         "\nvariant 'gridchess' selected\nopen random moves weight     = 16 [variant selected]\n",
         &settings.open_random_moves_weight, 16, 1},
        {"random weight before variant", "*open_random_moves_weight 5\n*variant_gridchess 1",
         "open random moves weight     = 5\n\nvariant 'gridchess' selected\n", &settings.open_random_moves_weight, 5, 1},
        {"shatranj first forces", "*variant_shatranj 1\n*mobility_weight 30",
         "\nvariant 'shatranj' selected\nmobility weight              = 16\n", &settings.mobility_weight, 16, 1},
        {"shatranj last does not", "*mobility_weight 30\n*variant_shatranj 1",
         "mobility weight              = 30\n\nvariant 'shatranj' selected\n", &settings.mobility_weight, 30, 1},
        {"shatranj leaves centre weight", "*variant_shatranj 1 *centre_weight 30",
         "\nvariant 'shatranj' selected\ncentre weight                = 30\n", &settings.centre_weight, 30, 1},
        {"shatranj switched off again", "*variant_shatranj 1 *variant_shatranj 0 *open_weight 9",
         "\nvariant 'shatranj' selected\nopen weight                  = 9\n", &settings.open_weight, 9, 1},
        {"later value wins", "*centre_weight 5 *centre_weight 6",
         "centre weight                = 5\ncentre weight                = 6\n", &settings.centre_weight, 6, 0},
        {"words across lines and tabs", "free text *\r\n\tcentre_weight \n\n  7 more text",
         "centre weight                = 7\n", &settings.centre_weight, 7, 0},
        {"no asterisk", "mobility_weight 20\n", "", &settings.mobility_weight, 16, 0},
        {"case matters", "*Centre_weight 20", "", &settings.centre_weight, 16, 0},
        {"unknown key skips its value", "*no_such_key *centre_weight 20", "", &settings.centre_weight, 16, 0},
        {"unknown key then entry", "*no_such_key 5 *centre_weight 20", "centre weight                = 20\n",
         &settings.centre_weight, 20, 0},
        {"asterisk at the end", "*centre_weight 20 *", "centre weight                = 20\n", &settings.centre_weight, 20, 0},
        {"key without value at the end", "*centre_weight", "", &settings.centre_weight, 16, 0},
        {"key with a NUL byte", "*centre_weight\0x 20"s, "", &settings.centre_weight, 16, 0},
        {"value with a NUL byte", "*centre_weight 2\0" "5"s, "centre weight                = 2\n",
         &settings.centre_weight, 2, 0},
        {"long key ending in a key", "*" + long_key + "centre_weight 20 *open_weight 9",
         "open weight                  = 9\n", &settings.centre_weight, 16, 0},
        {"long value consumed whole", "*centre_weight " + std::string(5000, '9') + "*open_weight 9 *bishop_pair 3",
         "centre weight                = 10000\nbishop pair                  = 3\n", &settings.open_weight, 3, 0},
    };
    for (const EchoCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Rows depend on a fresh state. The "switch on" row leaves quiet_experiment at 2, for
        // example, and without the reset the later row with depth_quiet alone would print a line
        // instead of staying silent.
        reset_engine_state();
        EXPECT_EQ(read_echo(test.file), test.echo);
        // The selective_depth row has no setting to look at; its empty echo and an unchanged
        // variant_selected are the whole check.
        if (test.setting != nullptr) {
            EXPECT_EQ(*test.setting, test.value);
        }
        // Checked in each row, because variant_selected also changes how later entries are
        // treated. The pawnfreeze row shows that setting a variant's field does not by itself
        // raise it: variant_rooksquare becomes 1 while variant_selected stays 0.
        EXPECT_EQ(variant_selected, test.selected);
    }
}

TEST_F(ConfigTest, ShatranjForcesEvaluationWeights) {
    // The shatranj entry must stand first, since it only affects entries read after it. The values
    // given are 99, or 0 for king_in_centre, so each differs from the value forced below. The
    // returned echo is dropped, but read_echo() still checks the two reader messages.
    read_echo(
        "*variant_shatranj 1 *exchange_factor 99 *bishop_pair 99 *king_in_centre 0 *king_in_corner 99 "
        "*pieces_near_enemy_king 99 *rooks_placement 99 *mobility_weight 99 *open_weight 99 "
        "*king_safety_weight 99 *pawn_structure_weight 99");
    EXPECT_EQ(settings.exchange_factor, 50);
    EXPECT_EQ(settings.bishop_pair, 10);
    EXPECT_EQ(settings.king_in_centre, 1);
    EXPECT_EQ(settings.king_in_corner, 0);
    EXPECT_EQ(settings.pieces_near_enemy_king, 0);
    EXPECT_EQ(settings.rooks_placement, 0);
    EXPECT_EQ(settings.mobility_weight, 16);
    EXPECT_EQ(settings.open_weight, 16);
    EXPECT_EQ(settings.king_safety_weight, 2);
    EXPECT_EQ(settings.pawn_structure_weight, 16);
}

// This key is cut to eight bits instead of being held to a range. 300 is 256 + 44 and gives 44;
// 200 has its top bit set and gives 200 - 256 = -56. 99999999999 first saturates to 2147483647,
// whose low byte is 255, and so ends as -1.
TEST_F(ConfigTest, BruteForceDepthKeepsTheLowByteAsSigned) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"300", 44}, {"200", -56}, {"-1", -1}, {"256", 0}, {"12", 12}, {"99999999999", -1}};
    // The rows need no reset between them, because each one overwrites the same setting.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        std::string echo = read_echo("*brute_force_depth "s + test.value);
        EXPECT_EQ(echo, "brute force depth            = " + std::to_string(test.expected) + " ply\n");
        EXPECT_EQ(settings.brute_force_depth, test.expected);
    }
}

// Values outside a key's range are kept at the nearer end, and the echo
// shows the value kept; switches, piece values and the magic number take
// any number.
TEST_F(ConfigTest, ValuesOutsideTheirRangeAreKeptAtTheNearerEnd) {
    // The echo is made from the value kept, not from the one written: 99 for check_search_depth
    // prints 48. Keys echoed as words still have their stored number limited, so king_in_centre
    // 100000000 prints yes and holds 10000. The row with exactly 10000 shows that the end of the
    // range belongs to it, and 10001 is the first number to be changed.
    const struct {
        const char* entry;
        const char* echo;
        int32_t* setting;
        int32_t kept;
    } cases[] = {
        {"*king_safety_weight 2147483647", "king safety weight           = 10000\n", &settings.king_safety_weight, 10000},
        {"*bishop_pair -99999", "bishop pair                  = -10000\n", &settings.bishop_pair, -10000},
        {"*mobility_weight 10000", "mobility weight              = 10000\n", &settings.mobility_weight, 10000},
        {"*pawn_structure_weight 10001", "pawn structure weight        = 10000\n", &settings.pawn_structure_weight, 10000},
        {"*centre_weight -10001", "centre weight                = -10000\n", &settings.centre_weight, -10000},
        {"*open_weight 100000000", "open weight                  = 10000\n", &settings.open_weight, 10000},
        {"*exchange_factor 20000", "exchange factor              = 10000\n", &settings.exchange_factor, 10000},
        {"*open_random_moves_weight 12345", "open random moves weight     = 10000\n", &settings.open_random_moves_weight,
         10000},
        {"*king_in_centre 100000000", "king in centre               = yes\n", &settings.king_in_centre, 10000},
        {"*pieces_near_enemy_king -100000000", "pieces near enemy king       = yes\n", &settings.pieces_near_enemy_king,
         -10000},
        {"*check_search_depth 99", "check_search_depth           = 48 ply\n", &settings.check_search_depth, 48},
        {"*check_search_depth -1", "check_search_depth           = 0 ply\n", &settings.check_search_depth, 0},
        {"*mate_search_depth 5000", "mate_search_depth            = 1000 thousands of positions to search\n",
         &settings.mate_search_depth, 1000},
        {"*selektiv_search_dynamic -8", "selektiv search dynamic      = 0\n", &settings.selektiv_search_dynamic, 0},
        {"*selektiv_search_dynamic 20000", "selektiv search dynamic      = 10000\n", &settings.selektiv_search_dynamic, 10000},
        {"*adjust_time 1001", "adjust time value            = 1000\n", &settings.adjust_time, 1000},
        {"*adjust_time -50", "adjust time value            = 0\n", &settings.adjust_time, 0},
        {"*quiet_experiment 1 *depth_quiet 60", "quiet experiment             = on\nquiet depth                  = 48\n",
         &settings.depth_quiet, 48},
        {"*queen_piece_value 2500", "queen piece value            = 2500\n", &settings.queen_piece_value, 2500},
        {"*magic_number -2147483648", "magic number                 = -2147483648\n", &settings.magic_number, INT32_MIN},
        {"*king_in_corner 2147483647", "king in corner               = yes\n", &settings.king_in_corner, INT32_MAX},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.entry);
        // Needed for the row that turns quiet_experiment on, and to make sure that a kept value
        // comes from this row's entry and not from an earlier row using the same key.
        reset_engine_state();
        EXPECT_EQ(read_echo(test.entry), test.echo);
        EXPECT_EQ(*test.setting, test.kept);
    }
    // Every range holds the built-in value, so the example file changes
    // nothing.
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) {
        // The two start the wrong way round, so a call that returned true without filling them in
        // would fail the comparison below.
        int32_t minimum = 1, maximum = 0;
        ASSERT_TRUE(configuration_key_range(index, minimum, maximum));
        EXPECT_LE(minimum, maximum) << configuration_key_name(index);
    }
    int32_t minimum = 0, maximum = 0;
    // The count itself is the first index past the end, and the function has to refuse it rather
    // than report a range.
    EXPECT_FALSE(configuration_key_range(CONFIGURATION_KEY_COUNT, minimum, maximum));
}

// Calls apply_setting() directly, because a value taken from a file is a single word and could
// never be empty or begin with white space. Leading white space and one sign are accepted, then
// digits up to the first other character: "1e5" gives 1, "0x10" gives 0, and "+-3" gives 0 because
// the second sign ends the number.
TEST_F(ConfigTest, ValueTextIsReadAsSaturatingDecimal) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"20", 20},         {" \t -7", -7},    {"+12abc", 12},       {"abc", 0},
        {"", 0},            {"-", 0},          {"+-3", 0},           {"0x10", 0},
        {"1e5", 1},         {"007", 7},        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN}, {"184467440737095516170", INT32_MAX},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        // The echo is captured only to keep it out of the test log; its text is not checked here.
        output_capture_begin();
        apply_setting("magic_number", test.text);  // a key that takes any number
        output_capture_end();
        EXPECT_EQ(settings.magic_number, test.expected);
    }
}

TEST_F(ConfigTest, KeysWithoutValueTextChangeNothing) {
    std::vector<int32_t> built_in = all_settings();
    output_capture_begin();
    // A null value is what a key gets when no text follows it. It has to leave the setting alone,
    // unlike empty text, which reads as 0.
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) apply_setting(configuration_key_name(index), nullptr);
    apply_setting(nullptr, "5");
    apply_setting("no_such_key", "5");
    EXPECT_EQ(output_capture_end(), "");
    EXPECT_EQ(all_settings(), built_in);
    // Past the last key the name is null, so a caller can also use it to find the end of the
    // table.
    EXPECT_EQ(configuration_key_name(CONFIGURATION_KEY_COUNT), nullptr);
}

TEST_F(ConfigTest, ExampleFileListsEveryKeyWithItsBuiltInValue) {
    std::ifstream example(KORVANE_SOURCE_DIR "/korvane.ini", std::ios::binary);
    ASSERT_TRUE(example.good());
    std::stringstream text;
    text << example.rdbuf();
    // Taken before the read, so the comparison below is against the values built into the engine
    // rather than numbers repeated in this test.
    std::vector<int32_t> built_in = all_settings();

    std::string echo = read_echo(text.str());
    EXPECT_EQ(all_settings(), built_in);
    // Equal settings alone would not reveal a key missing from the example file, since a missing
    // key also keeps its built-in value. This asks the reader which keys it really met.
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index)
        EXPECT_TRUE(configuration_key_was_read(index)) << configuration_key_name(index);
    // A variant set to 0 prints nothing, so any such text would mean that the example file
    // switches a variant on.
    EXPECT_EQ(echo.find("variant"), std::string::npos);
    EXPECT_NE(echo.find("pawn piece value             = 100\n"), std::string::npos);

    // Each key with a narrower range than any number names it, as
    // "[minimum..maximum]", in the text that follows its entry.
    const std::string file = text.str();
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) {
        int32_t minimum = 0, maximum = 0;
        configuration_key_range(index, minimum, maximum);
        if (minimum == INT32_MIN && maximum == INT32_MAX) continue;
        const std::string key = configuration_key_name(index);
        // The asterisk and the trailing space make this match the entry itself and not the key's
        // name inside a longer name or in the explaining text.
        size_t entry = file.find("*" + key + " ");
        ASSERT_NE(entry, std::string::npos) << key;
        // The note reaches from this entry to the next asterisk. For the last entry find() returns
        // npos; the length is then larger than what is left, and substr() stops at the end of the
        // file. An asterisk inside the explaining text would cut the note short. For adjust_time,
        // with limits 0 and 1000, the note must contain "[0..1000]".
        const std::string note = file.substr(entry, file.find('*', entry + 1) - entry);
        const std::string range = "[" + std::to_string(minimum) + ".." + std::to_string(maximum) + "]";
        EXPECT_NE(note.find(range), std::string::npos) << key << " should document " << range;
    }
}

// Random files built from entries of plain numeric keys, unknown keys, free
// text and assorted white space; the settings must end as a simple model of
// the format says (last value wins, saturating numbers).
TEST_F(ConfigTest, RandomWellFormedFilesMatchTheModel) {
    struct Plain {
        const char* key;
        int32_t* setting;
    };
    // These keys do not affect one another and print exactly one line per entry, which is what
    // lets the model count lines. A key that can stay silent or print two lines, such as
    // depth_quiet or use_hashtables, would break that count.
    const Plain plain[] = {{"centre_weight", &settings.centre_weight},   {"adjust_time", &settings.adjust_time},
                           {"pawn_piece_value", &settings.pawn_piece_value}, {"magic_number", &settings.magic_number},
                           {"check_search_depth", &settings.check_search_depth}, {"bishop_pair", &settings.bishop_pair}};
    const char* spaces[] = {" ", "\t", "\n", "\r\n", "  \n\t "};
    // None of these texts may contain an asterisk, or it would start an entry the model knows
    // nothing about. The fourth looks like a real entry but has no star, so it must change
    // nothing.
    const char* comments[] = {"", "a comment line\n", "key value without the star ", "centre_weight 5\n",
                              "\x01\x7f\xff bytes\n"};
    // A fixed seed makes each run build the same files, so a failing round can be repeated.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 600; ++round) {
        reset_settings();
        int64_t expected[6];
        // The model starts from the values just reset, so a key that never appears in the file is
        // expected to keep its built-in value.
        for (int k = 0; k < 6; ++k) expected[k] = *plain[k].setting;
        std::string file;
        int applied = 0;
        int entries = pick(12);
        for (int e = 0; e < entries; ++e) {
            file += comments[pick(5)];
            // The factor 1 gives numbers over exactly the 32-bit range; the factor 3 reaches up to
            // about 10.7 thousand million and so tests saturation. The cast comes before the
            // multiplication so that the product is formed in 64 bits.
            int64_t number = static_cast<int64_t>(random()) * (pick(2) ? 1 : 3) - (int64_t{1} << 31);
            // A quarter of the numbers are redrawn from -1000 to 999, because numbers spread over
            // 32 bits would hardly ever fall inside a narrow range such as 0 to 48.
            if (pick(4) == 0) number = pick(2000) - 1000;
            std::string value = std::to_string(number) + (pick(3) == 0 ? "junk" : "");
            if (pick(6) == 0) {
                file += "*unknown_key"s + spaces[pick(5)] + value + spaces[pick(5)];
                continue;
            }
            int k = pick(6);
            file += "*"s + (pick(2) ? "" : spaces[pick(5)]) + plain[k].key + spaces[pick(5)] + value + spaces[pick(5)];
            // Overwriting the earlier expectation is how the model expresses that the last value
            // wins.
            expected[k] = kept_value(plain[k].key, number);
            ++applied;
        }
        std::string echo = read_echo(file);
        int lines = 0;
        // Repeated keys echo once per entry, so the number of lines must equal the entries applied
        // and not the number of different keys.
        for (char c : echo) lines += c == '\n';
        ASSERT_EQ(lines, applied) << file;
        for (int k = 0; k < 6; ++k) ASSERT_EQ(*plain[k].setting, expected[k]) << plain[k].key << "\n" << file;
    }
}

// Thousands of damaged files: mutations of the example file and random
// bytes.  The reader must stay inside its buffers (the sanitizer build checks
// that), always print both reader messages, and echo only known lines.
TEST_F(ConfigTest, DamagedFilesAreReadSafely) {
    std::ifstream example(KORVANE_SOURCE_DIR "/korvane.ini", std::ios::binary);
    std::stringstream text;
    text << example.rdbuf();
    const std::string original = text.str();
    // Without the example file the mutations would start from nothing and the test would pass
    // while proving little.
    ASSERT_FALSE(original.empty());
    std::vector<std::string> labels;
    for (int index = 0; index < CONFIGURATION_KEY_COUNT; ++index) labels.emplace_back(configuration_key_name(index));

    std::mt19937 random(987);
    // The check for 0 avoids taking a remainder by zero, which is undefined, should a list passed
    // in be empty.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    // Characters with a meaning in the format or at its edges. The array has no closing NUL of its
    // own, so sizeof gives exactly the eight entries listed.
    const char special[] = {'*', '\0', ' ', '\n', '\t', '\xff', '-', '9'};
    for (int round = 0; round < 2000; ++round) {
        std::string file;
        // One round in four, 500 in all, uses up to 599 random bytes; the others damage the
        // example file, which gets much further into the reader than noise does.
        if (round % 4 == 3) {
            size_t length = pick(600);
            for (size_t i = 0; i < length; ++i)
                file += pick(3) == 0 ? special[pick(sizeof special)] : static_cast<char>(random());
        } else {
            file = original;
            int mutations = 1 + static_cast<int>(pick(8));
            for (int m = 0; m < mutations; ++m) {
                // The position may equal the size, which insert(), erase() and resize() accept as
                // the end of the string. Only the case that overwrites a byte has to exclude it.
                size_t at = pick(file.size() + 1);
                switch (pick(6)) {
                case 0: if (at < file.size()) file[at] = static_cast<char>(random()); break;
                case 1: file.insert(at, 1, special[pick(sizeof special)]); break;
                case 2: file.erase(at, pick(200)); break;
                // Up to 5999 copies of one character from '0' to 'z', to produce words far longer
                // than any real key or number.
                case 3: file.insert(at, std::string(pick(6000), static_cast<char>('0' + pick(75)))); break;
                case 4: file.resize(at); break;
                default: file.insert(at, "*" + labels[pick(labels.size())] + " "); break;
                }
            }
        }
        reset_settings();
        // variant_selected is separate from the settings and is cleared as well, so that a variant
        // met in one round does not alter the next.
        variant_selected = 0;
        std::string echo = read_echo(file);
        // read_echo() reports a bad frame without stopping the test, so the loop is ended here
        // with the number of the round that caused it.
        ASSERT_FALSE(HasFailure()) << "round " << round;
        // Every echo line starts with a known label, a variant message or the
        // continuation of the hash line.
        std::istringstream lines(echo);
        std::string line;
        while (std::getline(lines, line)) {
            // Labels fill 29 columns and are followed by "= ", so a line of more than 31
            // characters has at least one character of value. The size test also keeps compare()
            // from throwing on a short line. Empty lines come from the newline printed before a
            // variant message.
            bool known = line.empty() || line.rfind("variant '", 0) == 0 || line == " full use of hash" ||
                         (line.size() > 31 && line.compare(29, 2, "= ") == 0);
            ASSERT_TRUE(known) << "round " << round << ": " << line;
        }
    }
}
