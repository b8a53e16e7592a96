#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// Unsigned integers of a fixed number of 64-bit words, least significant word first, for the
// fixed-point evaluations of ln and e^x. Schoolbook arithmetic in plain integer operations, so
// every processor gives the same bits. Each operation is exact or truncates toward zero; the
// callers' error bounds count the truncations. Sums and differences wrap modulo 2^(64N), which
// also makes them two's complement arithmetic where a caller needs a sign.

template<std::size_t N> using WideUnsigned = std::array<std::uint64_t, N>;

struct WordProduct
{
    std::uint64_t low;
    std::uint64_t high;
};

/// The full 128-bit product of two words, from four 32-bit partial products.
inline WordProduct multiplyWords(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLow = a & 0xFFFFFFFFu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return { (middle << 32) | (lowLow & 0xFFFFFFFFu),
        highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32) };
}

/// a += b; returns the carry out of the top word.
template<std::size_t N> bool addTo(WideUnsigned<N> &a, const WideUnsigned<N> &b)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t sum = a[i] + b[i];
        const std::uint64_t carried = sum + carry;
        carry = (sum < a[i]) | (carried < sum);
        a[i] = carried;
    }
    return carry != 0;
}

/// a -= b; returns the borrow out of the top word.
template<std::size_t N> bool subtractFrom(WideUnsigned<N> &a, const WideUnsigned<N> &b)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t difference = a[i] - b[i];
        const std::uint64_t borrowed = difference - borrow;
        borrow = (a[i] < b[i]) | (difference < borrow);
        a[i] = borrowed;
    }
    return borrow != 0;
}

/// A small value w as a wide one.
template<std::size_t N> WideUnsigned<N> wideFromWord(std::uint64_t w)
{
    WideUnsigned<N> a {};
    a[0] = w;
    return a;
}

/// The two's complement negation, -a modulo 2^(64N).
template<std::size_t N> WideUnsigned<N> negated(const WideUnsigned<N> &a)
{
    WideUnsigned<N> result {};
    subtractFrom(result, a);
    return result;
}

/// Whether the top bit is set: the sign of a two's complement value.
template<std::size_t N> bool topBitSet(const WideUnsigned<N> &a)
{
    return (a[N - 1] >> 63) != 0;
}

/// a < b, as unsigned integers.
template<std::size_t N> bool lessThan(const WideUnsigned<N> &a, const WideUnsigned<N> &b)
{
    for (std::size_t i = N; i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

/// The number of bits up to and including the highest set one; 0 for zero.
template<std::size_t N> int bitLength(const WideUnsigned<N> &a)
{
    for (std::size_t i = N; i-- > 0;)
        if (a[i] != 0)
            return static_cast<int>(64 * i) + std::bit_width(a[i]);
    return 0;
}

/// The 64 bits of a starting at bit `position` (bit 0 the lowest); bits outside a read as 0,
/// so a negative position shifts a's low bits up.
template<std::size_t N> std::uint64_t bitsFrom(const WideUnsigned<N> &a, int position)
{
    if (position <= -64 || position >= static_cast<int>(64 * N))
        return 0;
    if (position < 0)
        return a[0] << -position;
    const auto word = static_cast<std::size_t>(position / 64);
    const int shift = position % 64;
    std::uint64_t bits = a[word] >> shift;
    if (shift != 0 && word + 1 < N)
        bits |= a[word + 1] << (64 - shift);
    return bits;
}

/// Whether any bit of a below bit `position` is set.
template<std::size_t N> bool anyBitBelow(const WideUnsigned<N> &a, int position)
{
    if (position <= 0)
        return false;
    if (position >= static_cast<int>(64 * N))
        return bitLength(a) != 0;
    const auto word = static_cast<std::size_t>(position / 64);
    const int shift = position % 64;
    for (std::size_t i = 0; i < word; ++i)
        if (a[i] != 0)
            return true;
    return shift != 0 && (a[word] << (64 - shift)) != 0;
}

/// a · 2^bits, dropping what passes the top word.
template<std::size_t N> WideUnsigned<N> shiftedLeft(const WideUnsigned<N> &a, int bits)
{
    WideUnsigned<N> result {};
    const auto words = static_cast<std::size_t>(bits / 64);
    const int shift = bits % 64;
    for (std::size_t i = N; i-- > words;) {
        std::uint64_t word = a[i - words] << shift;
        if (shift != 0 && i > words)
            word |= a[i - words - 1] >> (64 - shift);
        result[i] = word;
    }
    return result;
}

/// floor(a / 2^bits).
template<std::size_t N> WideUnsigned<N> shiftedRight(const WideUnsigned<N> &a, int bits)
{
    WideUnsigned<N> result {};
    const auto words = static_cast<std::size_t>(bits / 64);
    const int shift = bits % 64;
    for (std::size_t i = 0; i + words < N; ++i) {
        std::uint64_t word = a[i + words] >> shift;
        if (shift != 0 && i + words + 1 < N)
            word |= a[i + words + 1] << (64 - shift);
        result[i] = word;
    }
    return result;
}

/// The lowest N words of a (M >= N): a modulo 2^(64N).
template<std::size_t N, std::size_t M> WideUnsigned<N> lowWords(const WideUnsigned<M> &a)
{
    WideUnsigned<N> result {};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = a[i];
    return result;
}

/// floor(a / 2^(64(M - N))) for M >= N: the top N words of a.
template<std::size_t N, std::size_t M> WideUnsigned<N> highWords(const WideUnsigned<M> &a)
{
    WideUnsigned<N> result {};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = a[M - N + i];
    return result;
}

/// a · w modulo 2^(64N).
template<std::size_t N> WideUnsigned<N> multipliedByWord(const WideUnsigned<N> &a, std::uint64_t w)
{
    WideUnsigned<N> result {};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const WordProduct product = multiplyWords(a[i], w);
        result[i] = product.low + carry;
        carry = product.high + (result[i] < carry);
    }
    return result;
}

/// floor(a / d) for a divisor 0 < d < 2^32, taken 32 bits at a time so that each step's
/// dividend fits a word.
template<std::size_t N> WideUnsigned<N> dividedBySmall(const WideUnsigned<N> &a, std::uint32_t d)
{
    WideUnsigned<N> result {};
    std::uint64_t remainder = 0;
    for (std::size_t i = N; i-- > 0;) {
        const std::uint64_t high = (remainder << 32) | (a[i] >> 32);
        const std::uint64_t quotientHigh = high / d;
        remainder = high % d;
        const std::uint64_t low = (remainder << 32) | (a[i] & 0xFFFFFFFFu);
        const std::uint64_t quotientLow = low / d;
        remainder = low % d;
        result[i] = (quotientHigh << 32) | quotientLow;
    }
    return result;
}

/// The number of units of the last place by which multipliedFixed<N> may fall short of the
/// exact product. It leaves out the partial products a[i] b[j] with i + j <= N - 3, whose high
/// words lie below the result's lowest word: they would add below one unit for i + j = N - 3
/// (N - 2 of them, each below 2^(64 (N - 1)) in the full product) and a vanishing share of one
/// for the rest, so below N - 1 units in all; the truncation takes below 1 more.
template<std::size_t N> inline constexpr int fixedProductShortfall = static_cast<int>(N);

/// a · b / 2^(64(N - 1)) + addend for fixed-point values with one integer word and N - 1
/// fraction words, in the same format: less than fixedProductShortfall<N> units of the last
/// place below the exact value, never above it (the integer part must fit a word).
template<std::size_t N>
WideUnsigned<N> multipliedFixed(
    const WideUnsigned<N> &a, const WideUnsigned<N> &b, const WideUnsigned<N> &addend = {})
{
    // Words of the full product; the words below N - 2 only gather carries, so stay unformed.
    // The addend, exact, starts off the result's words.
    std::array<std::uint64_t, 2 * N> product {};
    for (std::size_t i = 0; i < N; ++i)
        product[N - 1 + i] = addend[i];
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i] == 0)
            continue;
        std::uint64_t carry = 0;
        for (std::size_t j = i + 2 >= N ? 0 : N - 2 - i; j < N; ++j) {
            // Values below 1 have a zero integer word; their products need no multiplication.
            const WordProduct partial
                = b[j] == 0 ? WordProduct { 0, 0 } : multiplyWords(a[i], b[j]);
            const std::uint64_t low = partial.low + carry;
            std::uint64_t high = partial.high + (low < carry);
            const std::uint64_t sum = product[i + j] + low;
            high += sum < low;
            product[i + j] = sum;
            carry = high;
        }
        for (std::size_t k = i + N; carry != 0 && k < 2 * N; ++k) {
            product[k] += carry;
            carry = product[k] < carry;
        }
    }
    WideUnsigned<N> result {};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = product[N - 1 + i];
    return result;
}
