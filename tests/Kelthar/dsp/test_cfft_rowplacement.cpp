#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "radix2fft.h"

namespace
{
// Where the five rows of a windowed transform lie, in doubles from a 4 KB boundary: input real and
// imaginary parts, window, output real and imaginary parts.
struct Placement
{
    const char* name;
    size_t offsets[5];
};

std::vector<Placement> Placements(size_t n)
{
    return {
        {"each on a 4 KB boundary", {0, n + 512, 2 * (n + 512), 3 * (n + 512), 4 * (n + 512)}},
        // As the heap hands out vectors one after the other.
        {"back to back", {2, n + 4, 2 * n + 6, 3 * n + 8, 4 * n + 10}},
        // Off 32-byte boundaries, the output's real and imaginary rows 8 bytes apart modulo 4 KB.
        {"off 32-byte boundaries", {1, n + 2, 2 * n + 3, 3 * n + 5, 4 * n + 6}},
    };
}
}  // namespace

// The engine's transform takes the caller's rows wherever they lie, and the result is the same to the last
// bit as windowing first and transforming in place.
TEST(Radix2Fft, WindowedTransformIsTheSameWhereverTheRowsLie)
{
    for (int n : {2048, 4096, 8192})
    {
        const size_t size = static_cast<size_t>(n);
        std::mt19937 gen(static_cast<unsigned>(n));
        std::normal_distribution<double> noise(0.0, 1000.0);
        std::vector<double> re(size);
        std::vector<double> im(size);
        std::vector<double> window(size);
        for (size_t t = 0; t < size; ++t)
        {
            re[t] = noise(gen);
            im[t] = noise(gen);
            window[t] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(t) / n);
        }
        std::vector<double> expectedRe(size);
        std::vector<double> expectedIm(size);
        for (size_t t = 0; t < size; ++t)
        {
            expectedRe[t] = re[t] * window[t];
            expectedIm[t] = im[t] * window[t];
        }
        const auto fft = CRadix2Fft::Shared(n);
        ASSERT_NE(fft, nullptr);
        fft->Forward(expectedRe.data(), expectedIm.data());

        for (const Placement& placement : Placements(size))
        {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", " << placement.name);
            std::vector<double> pool(5 * (size + 512) + 512, std::nan(""));
            // The first 4 KB boundary in the pool.
            const size_t skip =
                (4096 - reinterpret_cast<uintptr_t>(pool.data()) % 4096) % 4096 / sizeof(double);
            double* rows[5];
            for (int r = 0; r < 5; ++r)
            {
                rows[r] = pool.data() + skip + placement.offsets[r];
            }
            std::copy(re.begin(), re.end(), rows[0]);
            std::copy(im.begin(), im.end(), rows[1]);
            std::copy(window.begin(), window.end(), rows[2]);
            fft->ForwardWindowed(rows[0], rows[1], rows[2], rows[3], rows[4]);
            int differing = 0;
            for (size_t k = 0; k < size; ++k)
            {
                differing += rows[3][k] != expectedRe[k] || rows[4][k] != expectedIm[k];
            }
            EXPECT_EQ(differing, 0);
        }
    }
}
