// ln and e^x pinned bit for bit, the same on every processor: exact cases, the ends of the range,
// subnormals, results next to a rounding midpoint that the first try cannot settle, and inputs
// where the x87 library's logl and expl round the wrong way (their result in the row's name).
// Each row also names the first try precision that settles it; the ones before must leave it open.

#include "log_exp.h"
#include "log_exp_tries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Two kinds of test hold correctlyRoundedLog and correctlyRoundedExp to exact bits. Table rows
// give an input and its result as bit patterns, and expectPinned passes each row through the whole
// function and then through the single tries at every precision in logExpTryPrecisions. The digest
// tests fold 20000 results from a seeded generator into one 64-bit number and compare that with a
// stored value. The seed, the number of draws and their order therefore belong to the expected
// digest.
struct PinnedCase
{
    const char *name;
    // The first word holds the sign in bit 15 and the exponent plus 16383 below it; the second is
    // the significand with its leading bit written out. { 0x4002, 0xA000000000000000 } is 1.25 *
    // 2^3 = 10.
    ExtendedFormat input;
    ExtendedFormat result;
    // A row with 256 requires each try below 256 bits to give no result, and the tries from 256
    // bits on to give the pinned one.
    int settledAtBits;
};

// The text shows both words of a value when a check fails. The cast matches %llX on platforms
// where std::uint64_t is unsigned long; the 21 characters and the terminator fit the buffer.
std::string hex(ExtendedFormat x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signAndExponent,
        static_cast<unsigned long long>(x.significand));
    return text;
}

// The hard row is ln(1 - 2^-63) = -(2^-63 + 2^-127 + 2^-189/3 + ...). One unit in the last place
// of the result is 2^-126, so the second term is exactly half a unit and only the third decides
// that the magnitude rounds up, to a significand ending in 1. The largest subnormal and the
// smallest normal share a result because their logarithms differ by far less than one unit there.
const PinnedCase logCases[] = {
    { "ln 1 is 0", { 0x3FFF, 0x8000000000000000u }, { 0x0000, 0x0000000000000000u }, 128 },
    { "ln 2", { 0x4000, 0x8000000000000000u }, { 0x3FFE, 0xB17217F7D1CF79ACu }, 128 },
    { "ln 1/2", { 0x3FFE, 0x8000000000000000u }, { 0xBFFE, 0xB17217F7D1CF79ACu }, 128 },
    { "ln 10", { 0x4002, 0xA000000000000000u }, { 0x4000, 0x935D8DDDAAA8AC17u }, 128 },
    { "ln e, near 1", { 0x4000, 0xADF85458A2BB4A9Bu }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "ln(1 + 2^-63), the closest above 1", { 0x3FFF, 0x8000000000000001u },
        { 0x3FBF, 0xFFFFFFFFFFFFFFFFu }, 128 },
    { "ln(1 - 2^-64), the closest below 1", { 0x3FFE, 0xFFFFFFFFFFFFFFFFu },
        { 0xBFBF, 0x8000000000000000u }, 128 },
    { "ln(1 - 2^-63), within 2^-64 ulp of a midpoint", { 0x3FFE, 0xFFFFFFFFFFFFFFFEu },
        { 0xBFC0, 0x8000000000000001u }, 256 },
    { "ln of the smallest subnormal", { 0x0000, 0x0000000000000001u },
        { 0xC00C, 0xB21B38B6AA03736Cu }, 128 },
    { "ln of the largest subnormal", { 0x0000, 0x7FFFFFFFFFFFFFFFu },
        { 0xC00C, 0xB16C8C671210EB30u }, 128 },
    { "ln 1e-4940", { 0x0000, 0x0000000663278E62u }, { 0xC00C, 0xB1BB14D91792FEE8u }, 128 },
    { "ln of the smallest normal", { 0x0001, 0x8000000000000000u }, { 0xC00C, 0xB16C8C671210EB30u },
        128 },
    { "ln of the largest finite", { 0x7FFE, 0xFFFFFFFFFFFFFFFFu }, { 0x400C, 0xB17217F7D1CF79ACu },
        128 },
    { "ln 5851.5622131352666, logl/expl one bit off (4002:8ACA9AB5DACAF7DF)",
        { 0x400B, 0xB6DC7F6999AAD039u }, { 0x4002, 0x8ACA9AB5DACAF7DEu }, 128 },
    { "logl/expl one bit off (BFFE:8790DE4331668D1C)", { 0x3FFE, 0x96C00369807B5256u },
        { 0xBFFE, 0x8790DE4331668D1Bu }, 128 },
    { "logl/expl one bit off (3FFD:D0BC604C71AAC952)", { 0x3FFF, 0xC06D576CFF4FFCF0u },
        { 0x3FFD, 0xD0BC604C71AAC951u }, 128 },
    { "logl/expl one bit off (3FFD:AE3135770EB9D01A)", { 0x3FFF, 0xB3DF6A1521991E27u },
        { 0x3FFD, 0xAE3135770EB9D019u }, 128 },
    { "logl/expl one bit off (BFFC:E822D5004600C3BD)", { 0x3FFE, 0xCC12E99BA39610CCu },
        { 0xBFFC, 0xE822D5004600C3BCu }, 128 },
};

// Above 1 the values are 2^-63 apart, so 1 + 2^-64 is a midpoint. e^(2^-64) exceeds it by about
// 2^-129 and rounds up; e^(2^-64 - 2^-128) falls short by as much and rounds to 1. Below 1 the
// spacing halves and the midpoint is 1 - 2^-65. At the ends, neighbouring inputs one bit apart
// straddle the limit: ...79AB gives the largest finite result and ...79AC infinity, ...BAA9 the
// smallest subnormal and ...BAAA zero.
const PinnedCase expCases[] = {
    { "e^0 is 1", { 0x0000, 0x0000000000000000u }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^-0 is 1", { 0x8000, 0x0000000000000000u }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^1", { 0x3FFF, 0x8000000000000000u }, { 0x4000, 0xADF85458A2BB4A9Bu }, 128 },
    { "e^-1, logl/expl one bit off (3FFD:BC5AB1B16779BE36)", { 0xBFFF, 0x8000000000000000u },
        { 0x3FFD, 0xBC5AB1B16779BE35u }, 128 },
    { "e^(ln 2 rounded)", { 0x3FFE, 0xB17217F7D1CF79ABu }, { 0x3FFF, 0xFFFFFFFFFFFFFFFFu }, 128 },
    { "e^ of the smallest subnormal", { 0x0000, 0x0000000000000001u },
        { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^(2^-69)", { 0x3FBA, 0x8000000000000000u }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^(-2^-70)", { 0xBFB9, 0x8000000000000000u }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^(2^-64), just above a midpoint, logl/expl one bit off (3FFF:8000000000000000)",
        { 0x3FBF, 0x8000000000000000u }, { 0x3FFF, 0x8000000000000001u }, 256 },
    { "e^(2^-64 - 2^-128), just below a midpoint", { 0x3FBE, 0xFFFFFFFFFFFFFFFFu },
        { 0x3FFF, 0x8000000000000000u }, 256 },
    { "e^(-2^-65), just above a midpoint", { 0xBFBE, 0x8000000000000000u },
        { 0x3FFF, 0x8000000000000000u }, 256 },
    { "e^(-2^-65 - 2^-128), just below a midpoint", { 0xBFBE, 0x8000000000000001u },
        { 0x3FFE, 0xFFFFFFFFFFFFFFFFu }, 256 },
    { "e^1e-20", { 0x3FBC, 0xBCE5086492111AEBu }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^-1e-20", { 0xBFBC, 0xBCE5086492111AEBu }, { 0x3FFF, 0x8000000000000000u }, 128 },
    { "e^100", { 0x4005, 0xC800000000000000u }, { 0x408F, 0x9A4A54D8B8DFA566u }, 128 },
    { "e^-100", { 0xC005, 0xC800000000000000u }, { 0x3F6E, 0xD460F8A7157AE57Au }, 128 },
    { "e^x, the largest finite result", { 0x400C, 0xB17217F7D1CF79ABu },
        { 0x7FFE, 0xFFFFFFFFFFFFCD87u }, 128 },
    { "e^x, the first to overflow", { 0x400C, 0xB17217F7D1CF79ACu },
        { 0x7FFF, 0x8000000000000000u }, 128 },
    { "e^11356", { 0x400C, 0xB170000000000000u }, { 0x7FFE, 0x97AE01B5ED4A38FCu }, 128 },
    { "e^11357 overflows", { 0x400C, 0xB1748B0000000000u }, { 0x7FFF, 0x8000000000000000u }, 128 },
    { "e^x, the smallest normal result", { 0xC00C, 0xB16C8C671210EB2Fu },
        { 0x0001, 0x8000000000001F91u }, 128 },
    { "e^x, the largest subnormal result, logl/expl one bit off (0000:7FFFFFFFFFFFFF90)",
        { 0xC00C, 0xB16C8C671210EB30u }, { 0x0000, 0x7FFFFFFFFFFFFF91u }, 128 },
    { "e^-11390, subnormal", { 0xC00C, 0xB1F8000000000000u }, { 0x0000, 0x0000000000001A0Eu },
        128 },
    { "e^-11398.8, the smallest subnormal", { 0xC00C, 0xB21B333333333333u },
        { 0x0000, 0x0000000000000001u }, 128 },
    { "e^x, the last rounding up to the smallest subnormal", { 0xC00C, 0xB21DFE7F09E2BAA9u },
        { 0x0000, 0x0000000000000001u }, 128 },
    { "e^x, the first rounding to 0", { 0xC00C, 0xB21DFE7F09E2BAAAu },
        { 0x0000, 0x0000000000000000u }, 128 },
    { "e^-11400 is 0", { 0xC00C, 0xB220000000000000u }, { 0x0000, 0x0000000000000000u }, 128 },
    { "logl/expl one bit off (4002:FD9BC679FFA1BAF3)", { 0x4000, 0xB0D8516C154E0188u },
        { 0x4002, 0xFD9BC679FFA1BAF4u }, 128 },
    { "logl/expl one bit off (4001:C7AFD0D56A3DFE52)", { 0x3FFF, 0xEA5EABD7CFCC032Au },
        { 0x4001, 0xC7AFD0D56A3DFE53u }, 128 },
    { "logl/expl one bit off (3FF4:9648A302E49E9F0A)", { 0xC001, 0xEEDA1AE94719D5F1u },
        { 0x3FF4, 0x9648A302E49E9F0Bu }, 128 },
    { "logl/expl one bit off (4015:A9E11E08402F7424)", { 0x4002, 0xF8844918C4A1E0A9u },
        { 0x4015, 0xA9E11E08402F7423u }, 128 },
};

using Kernel = ExtendedFormat (*)(ExtendedFormat);
using Try = std::optional<ExtendedFormat> (*)(ExtendedFormat, int);

// The kernel and the try passed in must belong to the same function, as both are compared with the
// one pinned result.
void expectPinned(const PinnedCase &row, Kernel kernel, Try tryAt)
{
    // Adds the row's name to every failure below, which otherwise would show only bits.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(hex(kernel(row.input)), hex(row.result));
    for (const int bits : logExpTryPrecisions) {
        const auto tried = tryAt(row.input, bits);
        // An early answer fails even when its bits are right, since it suggests that the try
        // claims a smaller error than it has.
        if (bits < row.settledAtBits) {
            EXPECT_FALSE(tried.has_value()) << bits << " bits settle it early";
        } else {
            // ASSERT rather than EXPECT, because the next check dereferences the optional. It
            // leaves only this function, so the caller goes on with the next row.
            ASSERT_TRUE(tried.has_value()) << bits << " bits leave it open";
            EXPECT_EQ(hex(*tried), hex(row.result)) << "at " << bits << " bits";
        }
    }
}

TEST(CorrectlyRoundedLog, PinnedCases)
{
    for (const PinnedCase &row : logCases)
        expectPinned(row, correctlyRoundedLog, tryLog);
}

TEST(CorrectlyRoundedExp, PinnedCases)
{
    for (const PinnedCase &row : expCases)
        expectPinned(row, correctlyRoundedExp, tryExp);
}

/// FNV-1a over the results' bits, the exponent word's two bytes and then the significand's
/// eight, lowest first, so the same on every byte order.
struct ResultDigest
{
    std::uint64_t value = 0xCBF29CE484222325u;

    // Every byte changes the state that the next one meets, so the digest depends on the order of
    // the results as well as on their bits.
    void add(ExtendedFormat x)
    {
        const std::uint64_t parts[] = { x.signAndExponent, x.significand };
        const int bytes[] = { 2, 8 };
        for (int part = 0; part < 2; ++part)
            for (int i = 0; i < bytes[part]; ++i) {
                // The exclusive or comes before the multiplication; the other order is a different
                // hash and would not match the stored digests. Taking bytes by shifting, not from
                // memory, keeps the host's byte order out of it.
                value ^= (parts[part] >> (8 * i)) & 0xFF;
                // The product wraps modulo 2^64, which is well defined for unsigned integers and
                // part of the hash.
                value *= 0x100000001B3u;
            }
    }
};

// Many more results than the rows above, the same bits on every processor: the digests were
// taken on x86, where each of these results was also checked against MPFR.
// std::mt19937_64's sequence is fixed by the standard; only its raw words are used.
TEST(CorrectlyRoundedLog, RandomInputsGiveTheSameBitsEverywhere)
{
    std::mt19937_64 random(23);
    ResultDigest digest;
    for (int i = 0; i < 20000; ++i) {
        const bool subnormal = random() % 16 == 0;
        // A normal input gets a field from 1 to 0x7FFE, so infinities and NaNs do not occur, and
        // the sign bit stays clear because ln needs a positive argument. Only this branch draws a
        // number, so the two kinds of input use up the generator differently.
        const auto field = static_cast<std::uint16_t>(subnormal ? 0 : 1 + random() % 0x7FFE);
        std::uint64_t significand = random();
        // The shift by 0 to 63 varies the position of the leading bit, and setting the lowest bit
        // keeps the significand from becoming 0.
        if (subnormal) // of any length
            significand = (significand >> random() % 64) | 1;
        else
            significand |= 0x8000000000000000u;
        digest.add(correctlyRoundedLog({ field, significand }));
    }
    // Changing the seed, the count or any draw above calls for a new digest, even if the logarithm
    // is unchanged.
    EXPECT_EQ(digest.value, 0x1A0B3FB59ECBAD7Bu);
}

TEST(CorrectlyRoundedExp, RandomInputsGiveTheSameBitsEverywhere)
{
    std::mt19937_64 random(24);
    ResultDigest digest;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        // One word supplies both parts: bit 15 is the sign, already in its place, and the bits
        // from 16 up choose a field from 16311 to 16396, which means exponents -72 to 13. |x| then
        // reaches almost 2^14 = 16384, beyond the points near 11357 and -11400 where e^x overflows
        // or becomes 0.
        const auto field
            = static_cast<std::uint16_t>((bits & 0x8000) | (16383 - 72 + (bits >> 16) % 86));
        digest.add(correctlyRoundedExp({ field, random() | 0x8000000000000000u }));
    }
    EXPECT_EQ(digest.value, 0xC845228914A17580u);
}

} // namespace
