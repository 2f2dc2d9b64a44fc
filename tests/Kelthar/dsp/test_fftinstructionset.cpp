#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fftinstructionset.h"
#include "radix2fft.h"

namespace
{
// Restores the builds the transforms may choose from when the test ends, passed or not.
class CLimitGuard
{
public:
    CLimitGuard() = default;
    CLimitGuard(const CLimitGuard&) = delete;
    CLimitGuard& operator=(const CLimitGuard&) = delete;
    ~CLimitGuard() { CFftInstructionSet::Limit(CFftInstructionSet::kAvx512); }
};

struct Rows
{
    std::vector<double> re;
    std::vector<double> im;
};

// Both transforms of one noise signal with a Hanning window, by the build of `level`: the windowed one
// from rows that lie off 32-byte boundaries, and windowing first with the in-place one.
void TransformBoth(CFftInstructionSet::Level level, int n, Rows& windowed, Rows& inPlace)
{
    EXPECT_EQ(CFftInstructionSet::Limit(level), level);
    std::mt19937 gen(static_cast<unsigned>(n) * 7u + 1u);
    std::normal_distribution<double> noise(0.0, 1000.0);
    const size_t size = static_cast<size_t>(n);
    // Each row one double past a 32-byte step of the pool.
    std::vector<double> pool(5 * (size + 8), 0.0);
    double* rows[5];
    for (size_t r = 0; r < 5; ++r)
    {
        rows[r] = pool.data() + r * (size + 8) + 1;
    }
    for (size_t t = 0; t < size; ++t)
    {
        rows[0][t] = noise(gen);
        rows[1][t] = noise(gen);
        rows[2][t] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(t) / n);
    }
    const auto fft = CRadix2Fft::Shared(n);
    ASSERT_NE(fft, nullptr);
    fft->ForwardWindowed(rows[0], rows[1], rows[2], rows[3], rows[4]);
    windowed.re.assign(rows[3], rows[3] + size);
    windowed.im.assign(rows[4], rows[4] + size);
    inPlace.re.resize(size);
    inPlace.im.resize(size);
    for (size_t t = 0; t < size; ++t)
    {
        inPlace.re[t] = rows[0][t] * rows[2][t];
        inPlace.im[t] = rows[1][t] * rows[2][t];
    }
    fft->Forward(inPlace.re.data(), inPlace.im.data());
}

int Differing(const Rows& a, const Rows& b)
{
    int differing = 0;
    for (size_t k = 0; k < a.re.size(); ++k)
    {
        differing += a.re[k] != b.re[k] || a.im[k] != b.im[k];
    }
    return differing;
}
}  // namespace

TEST(FftInstructionSet, ALimitKeepsToWhatTheProcessorOffers)
{
    CLimitGuard guard;
    const CFftInstructionSet::Level supported = CFftInstructionSet::Supported();
    EXPECT_EQ(CFftInstructionSet::Active(), supported);
    EXPECT_EQ(CFftInstructionSet::Limit(CFftInstructionSet::kBaseline), CFftInstructionSet::kBaseline);
    EXPECT_EQ(CFftInstructionSet::Active(), CFftInstructionSet::kBaseline);
    EXPECT_EQ(CFftInstructionSet::Limit(CFftInstructionSet::kAvx512), supported);
    EXPECT_EQ(CFftInstructionSet::Active(), supported);
    EXPECT_STREQ(CFftInstructionSet::Name(CFftInstructionSet::kAvx2), "avx2");
}

// Every build keeps the windowed transform identical to windowing first, and the AVX2 build gives the same
// bits as the AVX-512 one, at every size: the untiled ones, the tiled ones with an even and an odd
// number of stages, the 4096-point scratch path and the program's 32768.
TEST(FftInstructionSet, EveryBuildGivesTheSameBits)
{
    CLimitGuard guard;
    const CFftInstructionSet::Level supported = CFftInstructionSet::Supported();
    for (int n = 2; n <= 65536; n *= 2)
    {
        Rows reference[2];
        for (int level = CFftInstructionSet::kBaseline; level <= supported; ++level)
        {
            SCOPED_TRACE(testing::Message()
                         << "n = " << n << ", "
                         << CFftInstructionSet::Name(static_cast<CFftInstructionSet::Level>(level)));
            Rows windowed;
            Rows inPlace;
            TransformBoth(static_cast<CFftInstructionSet::Level>(level), n, windowed, inPlace);
            EXPECT_EQ(Differing(windowed, inPlace), 0) << "windowed against windowing first";
            if (level == CFftInstructionSet::kAvx2)
            {
                reference[0] = windowed;
                reference[1] = inPlace;
            }
            else if (level == CFftInstructionSet::kAvx512)
            {
                EXPECT_EQ(Differing(windowed, reference[0]), 0) << "windowed against the AVX2 build";
                EXPECT_EQ(Differing(inPlace, reference[1]), 0) << "in place against the AVX2 build";
            }
        }
    }
}
