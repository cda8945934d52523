// Transposition-table block: start-up messages, self-check, clear and the
// write/read primitives.
#include <string>

#include "engine/board/lines.h"
#include "engine/board/random.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

class HashTableTest : public EngineTest {
protected:
    // The table is released before the base class tears down, so each test makes its own
    // reservation and none inherits entries from the one before.
    void TearDown() override {
        release_hash_table();
        EngineTest::TearDown();
    }
    static std::string reserve() {
        output_capture_begin();
        // EXPECT_TRUE is used because the ASSERT macros return void and cannot stand in a function
        // that returns a string. A failed reservation is recorded, but the test goes on.
        EXPECT_TRUE(reserve_hash_table());
        return output_capture_end();
    }
};

}  // namespace

TEST_F(HashTableTest, ReservationMessagesFollowTheSetting) {
    // The setting silences the messages only: the table is still reserved at full size, with
    // indices 0 to 524287.
    settings.use_hashtables = 0;
    EXPECT_EQ(reserve(), "");
    EXPECT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_maxindex, 524287u);
    release_hash_table();
    reset_engine_state();
    settings.use_hashtables = 1;
    // The table has 524287 + 1 = 524288 entries of 20 bytes, which makes 10485760; the allocation
    // is twice that.
    EXPECT_EQ(reserve(),
              "hash_maxindex*sizeof(hash) = 10485760 bytes\nallocated 20971520 bytes for hashtables\n");
}

TEST_F(HashTableTest, SelfCheckOnASoundTableReportsOnlyItsEnd) {
    settings.use_hashtables = 1;
    reserve();
    output_capture_begin();
    hash_self_check();
    EXPECT_EQ(output_capture_end(), "\n End of check-hashtables\n");
}

TEST_F(HashTableTest, ClearMakesEveryEntryEmpty) {
    settings.use_hashtables = 1;
    reserve();
    // current_entry is the buffer of both primitives: write_slot stores it and read_slot
    // overwrites it. The odd values make sure that slot 7 is not empty before the clear.
    korvane::search.current_entry = HashEntry{7, 7, 35, 55, 12, 1, 3, 2, 9};
    korvane::search.write_slot(7);
    hash_counters.used = 5;
    clear_hash_table();
    korvane::search.read_slot(7);
    EXPECT_EQ(korvane::search.current_entry.key_a, 0u);
    EXPECT_EQ(korvane::search.current_entry.key_b, 7u);
    EXPECT_EQ(korvane::search.current_entry.from, 0);
    EXPECT_EQ(korvane::search.current_entry.depth, -99);
    EXPECT_EQ(korvane::search.current_entry.ply, 99);
    EXPECT_EQ(hash_counters.used, 0);
    // An empty entry carries its own index in key_b. Reading the highest index shows that the
    // clear reaches the last entry too.
    korvane::search.read_slot(524287);
    EXPECT_EQ(korvane::search.current_entry.key_b, 524287u);
}

TEST_F(HashTableTest, RefusedWritesAreCountedAndMarked) {
    settings.use_hashtables = 1;
    reserve();
    // 524288 is one past the highest index. The write is refused and counted, as is a write to a
    // valid slot with the table switched off.
    korvane::search.write_slot(524288);
    EXPECT_EQ(hash_counters.error, 1);
    EXPECT_EQ(happens[11], 'A');
    settings.use_hashtables = 0;
    korvane::search.write_slot(3);
    EXPECT_EQ(hash_counters.error, 2);
    // Clearing is skipped with the table switched off.
    korvane::search.current_entry = HashEntry{1, 3, 35, 55, 0, 0, 0, 0, 0};
    // A write needs the table switched on, so the setting is raised for this one entry and lowered
    // again before the clear that must skip it.
    settings.use_hashtables = 1;
    korvane::search.write_slot(3);
    settings.use_hashtables = 0;
    clear_hash_table();
    korvane::search.read_slot(3);
    EXPECT_EQ(korvane::search.current_entry.from, 35);
}

// This test has no fixture, so it resets the engine state itself.
TEST(RandomAndRays, GeneratorAndRayStepTable) {
    reset_engine_state();
    random_seed = 1;
    EXPECT_EQ(next_random(), 16807);
    EXPECT_EQ(next_random(), 282475249);
    // Each step multiplies by 16807 modulo 2147483647. This seed is the modulus less 1, which acts
    // as -1, so the result is 2147483647 - 16807 = 2147466840.
    random_seed = 2147483646;
    EXPECT_EQ(next_random(), 2147466840);  // the negative intermediate wraps
    struct Case {
        int distance, step;
    };
    // The index is the difference of two square numbers, the value the single step along their
    // common line: 63 = 7 * 9 gives 9, 20 = 2 * 10 gives 10. Differences up to 7 lie along a rank;
    // 8 and 19 fit no line and give 0.
    for (Case c : {Case{7, 1}, Case{63, 9}, Case{70, 10}, Case{77, 11}, Case{8, 0}, Case{1, 1}, Case{20, 10},
                   Case{0, 0}, Case{19, 0}}) {
        EXPECT_EQ(ray_step[c.distance], c.step) << c.distance;
    }
}
