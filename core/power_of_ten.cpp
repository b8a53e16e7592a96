#include "number_text.h"
#include "power_of_ten_tables.h"

Extended scaleByPowerOfTen(Extended x, int k)
{
    if (k == 0)
        return x;
    if (k <= -5120)
        return 0;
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
