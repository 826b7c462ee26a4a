// RNINIT / RN and the repeat watch. Reference sequences come from an independent evaluation in
// this file with 64-bit integer arithmetic and a double quotient rounded once to float.
#include "ap.h"
#include "run_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kven3n {
namespace {

// Independent model of the generator: 64-bit products reduced modulo 2**32 and 2**16.
struct ReferenceGenerator {
    std::int64_t ir;
    std::int64_t buf[257];
    std::int64_t ir2;
    static std::int64_t wrap32(std::int64_t v) {
        v %= 4294967296LL;
        if (v < 0)
            v += 4294967296LL;
        return v >= 2147483648LL ? v - 4294967296LL : v;
    }
    explicit ReferenceGenerator(std::int64_t seed) : ir(seed), buf{}, ir2(32145) {
        for (int i = 1; i <= 256; ++i) {
            ir = wrap32(ir * 65539);
            buf[i] = ir;
        }
    }
    float next() {
        ir2 = (ir2 * 3421 + 1) % 65536;
        const int ind = static_cast<int>((ir2 / 8) % 256) + 1;
        const double exact = (static_cast<double>(buf[ind]) + 2147483648.0) / 4294967296.0;
        ir = wrap32(ir * 65539);
        buf[ind] = ir;
        return static_cast<float>(exact);
    }
};

TEST(Random, RninitFillsTheTableWithSuccessiveStates) {
    Random2 r;
    std::int32_t ir = 123719;
    RNINIT(ir, r);
    ReferenceGenerator ref(123719);
    for (int i = 1; i <= 256; ++i) {
        EXPECT_EQ(r.IRBUF(i), ref.buf[i]) << i;
    }
    EXPECT_EQ(ir, ref.ir);
    EXPECT_EQ(r.IR2, 32145);
    // By hand: 123719*65539 = 8108419541 = 2**32 + 3813452245, which is -481515051 signed.
    EXPECT_EQ(r.IRBUF(1), -481515051);
}

TEST(Random, SequenceMatchesTheIndependentModel) {
    for (std::int32_t seed : {123719, 1, -5, 2147483647, 987654321}) {
        Random2 r;
        std::int32_t ir = seed;
        RNINIT(ir, r);
        ReferenceGenerator ref(seed);
        for (int k = 0; k < 200000; ++k) {
            const float got = RN(ir, r);
            const float want = ref.next();
            ASSERT_EQ(got, want) << "seed " << seed << " draw " << k;
            ASSERT_GE(got, 0.0f);
            ASSERT_LE(got, 1.0f);
        }
        EXPECT_EQ(ir, ref.ir);
    }
}

TEST(Random, SixteenBitGeneratorWraps) {
    Random2 r;
    std::int32_t ir = 123719;
    RNINIT(ir, r);
    (void)RN(ir, r);
    // By hand: 32145*3421 + 1 = 109968046 = 1677*65536 + 64174, which is -1362 as a signed
    // 16-bit value.
    EXPECT_EQ(r.IR2, -1362);
}

TEST(Random, ExactOneAndZero) {
    Random2 r;
    std::int32_t ir = 1;
    r.IR2 = 32145;
    r.IRBUF.fill(2147483647); // the largest state: (2**32 - 1)/2**32 rounds to 1
    EXPECT_EQ(RN(ir, r), 1.0f);
    r.IRBUF.fill(2147483520); // 2**32 - 128: exactly half an ulp below 2**32, ties to even: 1
    EXPECT_EQ(RN(ir, r), 1.0f);
    r.IRBUF.fill(2147483519); // one less: rounds down
    EXPECT_LT(RN(ir, r), 1.0f);
    r.IRBUF.fill(-2147483647 - 1); // the smallest state gives exactly 0
    EXPECT_EQ(RN(ir, r), 0.0f);
}

TEST(Random, OddSeedsStayOddEvenSeedsDegenerate) {
    Random2 r;
    std::int32_t ir = 123719;
    RNINIT(ir, r);
    for (int k = 0; k < 1000; ++k) {
        (void)RN(ir, r);
        ASSERT_NE(ir % 2, 0);
    }
    std::int32_t even = -2147483647 - 1; // 2**31 times an odd number stays 2**31
    RNINIT(even, r);
    EXPECT_EQ(RN(even, r), 0.0f);
    EXPECT_EQ(RN(even, r), 0.0f);
}

TEST(RepeatWatch, FiresOnRini1FollowedByRini2) {
    Main m;
    m.RINI1 = 0.25f;
    m.RINI2 = 0.75f;
    m.IREP1 = 0;
    EXPECT_FALSE(repeat_watch(0.75f, m)); // RINI2 alone does not fire
    EXPECT_FALSE(repeat_watch(0.25f, m));
    EXPECT_EQ(m.IREP1, 1);
    EXPECT_FALSE(repeat_watch(0.5f, m)); // something in between resets the flag
    EXPECT_EQ(m.IREP1, 0);
    EXPECT_FALSE(repeat_watch(0.75f, m));
    EXPECT_FALSE(repeat_watch(0.25f, m));
    EXPECT_TRUE(repeat_watch(0.75f, m));
}

TEST(RepeatWatch, RealSequenceAfterInitialisation) {
    // The main program draws RINI1, RINI2 right after RNINIT; the watch then runs on every draw.
    Random2 r;
    Main m;
    std::int32_t ir = 123719;
    RNINIT(ir, r);
    m.RINI1 = RN(ir, r);
    m.RINI2 = RN(ir, r);
    ReferenceGenerator ref(123719);
    EXPECT_EQ(m.RINI1, ref.next());
    EXPECT_EQ(m.RINI2, ref.next());
    for (int k = 0; k < 100000; ++k) {
        ASSERT_FALSE(repeat_watch(RN(ir, r), m)) << k;
    }
}

} // namespace
} // namespace kven3n
