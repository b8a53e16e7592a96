#include "number_text.h"

#include <array>

namespace {

// Each entry is the 80-bit value nearest to its power of ten (the compiler rounds decimal
// literals correctly); up to 10^27 they are exact.
constexpr std::array<Extended, 32> powersUpTo31 {
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L,
    1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
    1e28L, 1e29L, 1e30L, 1e31L
};

// Entry j is 10^(32·j); entry 0 is never used.
constexpr std::array<Extended, 16> powersOf32 {
    1e0L, 1e32L, 1e64L, 1e96L, 1e128L, 1e160L, 1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
    1e384L, 1e416L, 1e448L, 1e480L
};

// Entry j is 10^(512·j); entry 0 is never used.
constexpr std::array<Extended, 10> powersOf512 {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L
};

} // namespace

Extended scaleByPowerOfTen(Extended x, int k)
{
    if (k == 0)
        return x;
    if (k <= -5120)
        return 0.0L;
    if (k >= 5120) // beyond every table: only an infinity (or zero) can come out
        return x * powersOf512[9] * powersOf512[9];
    // Three rounded products (or quotients), in this order; an overflow or underflow on the way
    // does not stop the scaling.
    const bool up = k > 0;
    const int magnitude = up ? k : -k;
    const Extended low = powersUpTo31[magnitude % 32];
    x = up ? x * low : x / low;
    if (const int middle = (magnitude / 32) % 16; middle != 0)
        x = up ? x * powersOf32[middle] : x / powersOf32[middle];
    if (const int high = magnitude / 512; high != 0)
        x = up ? x * powersOf512[high] : x / powersOf512[high];
    return x;
}
