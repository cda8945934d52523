// The real program started in a scratch folder with a small korvane.ini:
// what it prints, the games.txt it leaves and its exit status.
#include <string>

#include "program_fixture.h"

namespace {

using StartupEndToEnd = ProgramTest;

// The speed figures vary from run to run; everything else is fixed.
std::string mask_speed(std::string text) {
    for (const char* label : {"PC-timetest:", "PC-speedfactor: "}) {
        size_t at = text.find(label);
        if (at == std::string::npos) continue;
        size_t start = at + std::string(label).size();
        size_t end = text.find(' ', start + 1);
        text.replace(start, end - start, "#");
    }
    return text;
}

}  // namespace

// The configured variant is set up before the first game, as for every later
// one; the command loop prompts once and returns at the end of input.
TEST_F(StartupEndToEnd, StartsReadsSettingsAndShutsDownAtEndOfInput) {
    write_ini("My settings.\n*use_hashtables 1\n*pawn_piece_value 120\n*variant_knightmate 1\n");
    RunResult result = run("");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(mask_speed(result.output),
              "\nkorvane.ini found. Loading values....   \n\n"
              "use_hashtables               = yes\n"
              "pawn piece value             = 120\n"
              "\nvariant 'knightmate' selected\n"
              "\ndone. \n\n"
              "hash_maxindex*sizeof(hash) = 10485760 bytes\n"
              "allocated 20971520 bytes for hashtables\n"
              "\n End of check-hashtables\n"
              "playing knightmate\n"
              "\n\nReady for a new game now...\n\n"
              "\n"
              "running PC-speedtest..."
              "\nPC-timetest:# "
              "\nPC-speedfactor: # "
              "> "
              "\n\nReady for a new game now...\n\n"
              "\n");
    EXPECT_EQ(read_file("games.txt"),
              "\n\n\n[Event \"x\"]\n"
              "\n\ntime: white:  0.00 black:  0.00 ...................\n\n[Event \"x\"]\n"
              "\n\ntime: white:  0.00 black:  0.00 ...................\n\n[Event \"x\"]\n");
}

TEST_F(StartupEndToEnd, MissingSettingsFileUsesDefaults) {
    RunResult result = run("some line\nanother\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.rfind("\nNo korvane.ini file found - setting internal default values.\n\n", 0), 0u);
    EXPECT_EQ(result.output.find("hash_maxindex"), std::string::npos);
    EXPECT_EQ(result.output.find("End of check-hashtables"), std::string::npos);
}

TEST_F(StartupEndToEnd, ExampleSettingsFileKeepsEveryBuiltInValue) {
    std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "korvane.ini", folder / "korvane.ini");
    RunResult result = run("");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("\nkorvane.ini found. Loading values....   \n\n"), std::string::npos);
    EXPECT_NE(result.output.find("mobility weight              = 16\n"), std::string::npos);
    EXPECT_EQ(result.output.find("variant '"), std::string::npos);
}
