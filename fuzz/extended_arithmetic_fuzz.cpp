// libFuzzer target on the core's 80-bit arithmetic against the x87 unit (x86 only). The input is
// read as 10-byte values (64-bit significand, then the sign-and-exponent word, little-endian),
// the leading bit set as the exponent field demands (the core makes no other encodings). For
// every two consecutive values a and b:
//   - a + b, a - b, a · b and a / b agree bit for bit with the x87's results (any NaN with any
//     NaN);
//   - a stored as a double agrees with the x87's store, and so does b read back from the double
//     formed by its first eight bytes.
// Any breach aborts, and libFuzzer keeps the input.

#include "extended.h"
#include "x87_value.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Extended valueAt(const std::uint8_t *bytes)
{
    ExtendedFormat format;
    std::memcpy(&format.significand, bytes, 8);
    std::memcpy(&format.signAndExponent, bytes + 8, 2);
    if ((format.signAndExponent & 0x7FFF) == 0)
        format.significand &= ~Extended::leadingBit;
    else
        format.significand |= Extended::leadingBit;
    return Extended::fromFormat(format);
}

void print(const char *what, Extended x)
{
    std::fprintf(stderr, "%s %04X:%016llX\n", what, static_cast<unsigned>(x.format().signAndExponent),
        static_cast<unsigned long long>(x.significand()));
}

void expectSame(const char *operation, Extended a, Extended b, Extended core, long double x87)
{
    const Extended reference = fromHardware(x87);
    if (core.format() == reference.format() || (isnan(core) && isnan(reference)))
        return;
    std::fprintf(stderr, "BREACH: %s differs from the x87\n", operation);
    print("a", a);
    print("b", b);
    print("core", core);
    print("x87", reference);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t i = 0; i + 20 <= size; i += 10) {
        const Extended a = valueAt(data + i);
        const Extended b = valueAt(data + i + 10);
        const long double x = hardware(a);
        const long double y = hardware(b);
        expectSame("a + b", a, b, a + b, x + y);
        expectSame("a - b", a, b, a - b, x - y);
        expectSame("a * b", a, b, a * b, x * y);
        expectSame("a / b", a, b, a / b, x / y);

        const double stored = toDouble(a);
        const double reference = static_cast<double>(x);
        if (std::memcmp(&stored, &reference, sizeof stored) != 0 && !(isnan(a))) {
            print("BREACH: the store to double differs from the x87's for", a);
            std::abort();
        }
        double d = 0;
        std::memcpy(&d, data + i + 10, sizeof d);
        if (d == d)
            expectSame("widening a double", b, b, Extended(d), static_cast<long double>(d));
    }
    return 0;
}
