/*
 * Builds, during static initialisation, the tables that turn a square and a set of men into the
 * squares a rook or bishop reaches. For each square the men that matter are masked out, multiplied
 * by a constant and shifted down to a slot in a shared array of ready answers. The answers come
 * from a plain walk along the lines, which is also offered to callers directly. A second pair of
 * tables records which line joins two squares and what lies between them. LINES must be ready
 * before this runs, and other static initialisers must not count on SLIDERS being filled.
 */
#include "engine/rules/slider_sets.h"

#include <cstddef>
#include <vector>

namespace korvane {

namespace {

// One multiplier per square, in bit order. It must never send two blocker patterns with different
// reaches to the same slot, and it holds only for this bit numbering, mask and shift. The fill
// does not compare entries, so check a replacement against rook_reach_by_lines().
constexpr Bitboard ROOK_CONSTANTS[64] = {
    0x1080004008801020ull, 0x0840092002c03000ull, 0x1900200010400900ull, 0x0880100008000480ull,
    0x4200100420080200ull, 0x8100020100080400ull, 0x0200040110886200ull, 0x0200008040220411ull,
    0x0404800084400220ull, 0x0000401000402000ull, 0x0086001081220440ull, 0x0408800800100280ull,
    0x000a001201040820ull, 0x8848800200840080ull, 0x4001000100040200ull, 0x0442000102105084ull,
    0x9080010020804100ull, 0x0040404000201009ull, 0x0000808010002009ull, 0x2200090021d00100ull,
    0x0008008008040080ull, 0x0004004002010040ull, 0x0011040008015042ull, 0x00000a0001768104ull,
    0x0000800080204009ull, 0x2010004140002001ull, 0x9800200280100080ull, 0x1000100080080080ull,
    0x0442000a00049020ull, 0x2100040080020080ull, 0x0800120400900148ull, 0x0010040a00128541ull,
    0x2800804000800030ull, 0x1010002000400041ull, 0x4000200011004100ull, 0x0610008410800800ull,
    0x0400802402800800ull, 0xc100020080800400ull, 0x0002000802000401ull, 0x0182085882000401ull,
    0x0220204000808000ull, 0x2860100040024022ull, 0x0001002004110040ull, 0x99101042000a0020ull,
    0x0004080004008080ull, 0x0010040002008080ull, 0x2012004881020004ull, 0x8300842444820011ull,
    0x0088403882010200ull, 0x0820400080210100ull, 0x0110910040a00300ull, 0x0801100280080480ull,
    0x0242009008200600ull, 0x1002000489500200ull, 0x0040800200010080ull, 0x0091800041000080ull,
    0x0000209300488001ull, 0x04c1002414824001ull, 0x020020000b001041ull, 0x7000100004200901ull,
    0x8002002004100802ull, 0x30010002084c0007ull, 0x0888221800813004ull, 0x4000002840840112ull,
};
constexpr Bitboard BISHOP_CONSTANTS[64] = {
    0xa010041108003100ull, 0x006082020a002900ull, 0x6810010619200000ull, 0x08281a0520000408ull,
    0x0001104001000400ull, 0x0018901008048400ull, 0x00040a0210245280ull, 0x000200210808a402ull,
    0x9140048410821200ull, 0x0800091010820041ull, 0x20504804832202c0ull, 0x0100091401081000ull,
    0x8021011140000012ull, 0x0810020804450400ull, 0x208b0542109008a2ull, 0x0080084a08040204ull,
    0x0040e2a80811244cull, 0x2505022008008108ull, 0x0430220100420040ull, 0x010a040420220040ull,
    0x1105000290400000ull, 0x0093001200822120ull, 0x4000a62048043004ull, 0x280120048a015004ull,
    0x006090002a020814ull, 0x44042000240800d0ull, 0x01102800040a4400ull, 0x1004080080220040ull,
    0x0001001011004024ull, 0x0010044000805040ull, 0x0914041200820100ull, 0x0004821012821480ull,
    0x0024040500c05021ull, 0x0088611002080200ull, 0x0116080a00040020ull, 0x4000020080080080ull,
    0x2450450140840040ull, 0x0000880201484100ull, 0x0222020404020092ull, 0x8081110600002e00ull,
    0x2842101105000801ull, 0x1100809008001025ull, 0x00020202221c0400ull, 0x0422014022009020ull,
    0x0210046102100c00ull, 0xc004008082029102ull, 0x00aa461801101200ull, 0x0404080080201108ull,
    0x020542108c205002ull, 0x0410544804100100ull, 0x0040910841100000ull, 0x0400200042021100ull,
    0x00004204850400c0ull, 0x0200100410a42102ull, 0x1040020801210102ull, 0x0805040410420000ull,
    0x2884804130100200ull, 0x800c262201242000ull, 0x1058000194108800ull, 0x0014221054420204ull,
    0x0104000012a02200ull, 0x0200881003300100ull, 0x0140400202840100ull, 0x0402020801010201ull,
};

// Line numbers of LINE_OFFSETS: the rook's four and the bishop's four.
constexpr int ROOK_LINES[4] = {0, 2, 4, 6};    // -1, 10, 1, -10
// Straight lines have even numbers and diagonals odd ones; a change of order in LINE_OFFSETS must
// be followed here.
constexpr int BISHOP_LINES[4] = {1, 3, 5, 7};  // 9, 11, -9, -11

Bitboard reach_by_lines(const int (&lines)[4], int s, Bitboard occupied) {
    Bitboard reach = 0;
    for (int line : lines) reach |= line_attacks(line, s, occupied);
    return reach;
}

// The men that can stop a slider on s: its lines without their last square.
Bitboard blockers_of(const int (&lines)[4], int s) {
    // A man on a line's last square changes nothing, since the slider reaches that square either
    // way. Dropping it halves the table for each line: a corner rook has 14 squares on its lines
    // but 12 blockers, so 4096 entries.
    Bitboard blockers = 0;
    for (int line : lines) {
        const Bitboard ray = LINES.ray[line][s];
        if (ray == 0) continue;
        // On a rising line the bit numbers grow away from s, so the far end is the highest bit; on
        // the others it is the lowest.
        const int last = LINES.rising[line] ? highest_bit(ray) : lowest_bit(ray);
        blockers |= ray & ~(Bitboard{1} << last);
    }
    return blockers;
}

// The vectors own the answers and each SliderIndex keeps a raw pointer into them. Copying this
// object or resizing a vector later would leave those pointers aimed at the wrong storage.
struct Tables {
    SliderTables sliders;
    std::vector<Bitboard> rook_reach;
    std::vector<Bitboard> bishop_reach;

    void fill(SliderIndex* indices, std::vector<Bitboard>& reach, const int (&lines)[4], const Bitboard* constants) {
        std::size_t size = 0;
        // The full size is summed first so that the vector is allocated once, before pointers into
        // it are taken. The rook needs 102400 entries.
        for (int s = 0; s < 64; ++s) size += std::size_t{1} << bit_count(blockers_of(lines, s));
        reach.assign(size, 0);
        std::size_t offset = 0;
        for (int s = 0; s < 64; ++s) {
            SliderIndex& index = indices[s];
            index.blockers = blockers_of(lines, s);
            index.constant = constants[s];
            // Keeps the top n bits of the product for n blockers: 12 blockers give a shift of 52
            // and slots 0 to 4095. Each square has at least five blockers, so the shift stays
            // below 64.
            index.shift = 64 - bit_count(index.blockers);
            index.reach = reach.data() + offset;
            // Every pattern of men on the blocking squares, in turn.
            Bitboard pattern = 0;
            // The body runs before the test because the empty pattern, which starts and ends the
            // cycle, needs its entry too.
            do {
                reach[offset + ((pattern * index.constant) >> index.shift)] = reach_by_lines(lines, s, pattern);
                // Steps to the next subset of the mask, the borrow skipping bits outside it. For a
                // mask of binary 101 the patterns run 0, 1, 4, 5 and back to 0.
                pattern = (pattern - index.blockers) & index.blockers;
            } while (pattern != 0);
            offset += std::size_t{1} << bit_count(index.blockers);
        }
    }

    Tables() {
        fill(sliders.rook, rook_reach, ROOK_LINES, ROOK_CONSTANTS);
        fill(sliders.bishop, bishop_reach, BISHOP_LINES, BISHOP_CONSTANTS);
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b) {
                // Squares that share no line, and a square paired with itself, keep 0 and -1.
                sliders.between[a][b] = 0;
                sliders.line[a][b] = -1;
                for (int line = 0; line < 8; ++line) {
                    if (!(LINES.ray[line][a] & (Bitboard{1} << b))) continue;
                    sliders.line[a][b] = static_cast<int8_t>(line);
                    // Takes from a's ray everything beyond b and b itself. With b three steps
                    // away, steps 1 and 2 remain; neighbours leave 0, which pinned_men() reads as
                    // nothing to pin.
                    sliders.between[a][b] = LINES.ray[line][a] & ~LINES.ray[line][b] & ~(Bitboard{1} << b);
                }
            }
    }
};

const Tables TABLES;

}  // namespace

const SliderTables& SLIDERS = TABLES.sliders;

// Gives the answer without the multipliers, so it can serve as a check on the indexed look-up.
Bitboard rook_reach_by_lines(int s, Bitboard occupied) { return reach_by_lines(ROOK_LINES, s, occupied); }
Bitboard bishop_reach_by_lines(int s, Bitboard occupied) { return reach_by_lines(BISHOP_LINES, s, occupied); }

}  // namespace korvane
