// The core's own 80-bit arithmetic against the x87 unit, bit for bit: + - * / and the
// conversions from and to double and from 64-bit integers, on random operands and on the
// classes where rounding is hardest (subnormals, the ends of the exponent range, exact ties,
// cancellation). Besides the bits, the x87's fault flags must match what the core's checks read
// from the result: overflow exactly when a finite pair gives an infinity, an invalid operation
// exactly when it gives a NaN. x86 only: the hardware is the reference.
//
// The environment variable COMPOUND_DIFFERENTIAL_PAIRS sets the number of operand pairs per
// operation, 10 million unless set (about a second per operation, two under the sanitizers).

#include "extended.h"
#include "fpu_control.h"
#include "x87_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long pairCount()
{
    if (const char *text = std::getenv("COMPOUND_DIFFERENTIAL_PAIRS"))
        return std::strtol(text, nullptr, 10);
    return 10'000'000;
}

std::string describe(Extended x)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX",
        static_cast<unsigned>(x.format().signAndExponent),
        static_cast<unsigned long long>(x.significand()));
    return buffer;
}

// The x87 exception flags: invalid operation, division by zero, overflow.
constexpr std::uint16_t invalidFlag = 0x01;
constexpr std::uint16_t zeroDivideFlag = 0x04;
constexpr std::uint16_t overflowFlag = 0x08;

std::uint16_t takeFlags()
{
    std::uint16_t word = 0;
    asm volatile("fnstsw %0\n\tfnclex" : "=m"(word) : : "memory");
    return word & (invalidFlag | zeroDivideFlag | overflowFlag);
}

/// A fast, seeded source of 64-bit words (splitmix64).
class Bits {
public:
    explicit Bits(std::uint64_t seed) : state_(seed) { }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

/// A finite value with the given exponent field (0 for a subnormal or zero) and significand
/// bits; the leading bit follows the exponent, as in every valid encoding.
Extended finite(bool negative, int exponentField, std::uint64_t significand)
{
    if (exponentField <= 0)
        significand &= ~Extended::leadingBit;
    else
        significand |= Extended::leadingBit;
    exponentField = exponentField < 0 ? 0 : exponentField > 0x7FFE ? 0x7FFE : exponentField;
    return Extended::fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponentField),
        significand);
}

/// A significand with only its top `bits` bits free (the leading bit among them), the rest 0:
/// short significands make exact products, sums and ties.
std::uint64_t shortSignificand(Bits &random, int bits)
{
    const std::uint64_t value = random.next() | Extended::leadingBit;
    return bits >= 64 ? value : (value >> (64 - bits) | 1) << (64 - bits);
}

enum class Operation { add, subtract, multiply, divide };

const char *const operationNames[] = { "add", "subtract", "multiply", "divide" };

void PrintTo(Operation operation, std::ostream *os)
{
    *os << operationNames[static_cast<int>(operation)];
}

/// One operand pair of a class chosen at random.
struct Pair {
    Extended a;
    Extended b;
};

Pair randomPair(Bits &random, Operation operation)
{
    const bool signA = random.next() & 1;
    const bool signB = random.next() & 1;
    const int classOfPair = random.below(8);
    const int exponentA = random.below(0x7FFF);
    switch (classOfPair) {
    case 0: // random bits over the whole range
        return { finite(signA, exponentA, random.next()),
            finite(signB, random.below(0x7FFF), random.next()) };
    case 1: { // subnormals, with each other and with small normals
        const int shiftA = random.below(64);
        const int shiftB = random.below(64);
        return { finite(signA, 0, random.next() >> shiftA),
            finite(signB, random.below(3) == 0 ? 0 : random.below(70), random.next() >> shiftB) };
    }
    case 2: { // results near the top or the bottom of the range
        const bool top = random.next() & 1;
        const int target = top ? 0x7FFE - 2 + random.below(5) : -70 + random.below(75);
        int exponentB = 0;
        switch (operation) {
        case Operation::multiply: exponentB = target - exponentA + 16383; break;
        case Operation::divide: exponentB = exponentA - target + 16383; break;
        default: exponentB = exponentA - random.below(3); break; // sums near the top or bottom
        }
        if (operation == Operation::add || operation == Operation::subtract) {
            const int near = top ? 0x7FFE - random.below(3) : random.below(3);
            return { finite(signA, near, random.next() | (top ? 0x7FFFFFFFFFFFFF00 : 0)),
                finite(signB, near - random.below(3), random.next()) };
        }
        return { finite(signA, exponentA, random.next()),
            finite(signB, exponentB, random.next()) };
    }
    case 3: { // exact ties and near-ties: short significands whose exact result has 65 bits
        const int bitsA = 1 + random.below(64);
        const int bitsB = 1 + random.below(64);
        const Extended a = finite(signA, exponentA, shortSignificand(random, bitsA));
        if (operation == Operation::add || operation == Operation::subtract) {
            // b's last bit lands at a's half-unit, or just around it.
            const int exponentB = exponentA - 64 + bitsB - 1 + random.below(3) - 1;
            return { a, finite(signB, exponentB, shortSignificand(random, bitsB)) };
        }
        const int bitsRest = 66 - bitsA - random.below(3);
        const int exponentB = 16383 + random.below(200) - 100;
        return { a,
            finite(signB, exponentB, shortSignificand(random, bitsRest < 1 ? 1 : bitsRest)) };
    }
    case 4: { // cancellation: b a few units away from a, or one binade apart
        const std::uint64_t significand = random.next();
        const int offset = random.below(2000) - 1000;
        const int exponentB = exponentA - random.below(2);
        const bool sameSign = operation == Operation::subtract;
        return { finite(signA, exponentA, significand),
            finite(sameSign ? signA : !signA, exponentB,
                significand + static_cast<std::uint64_t>(offset)) };
    }
    case 5: { // exact quotients and products: b divides a
        const int bitsA = 1 + random.below(40);
        const int bitsB = 1 + random.below(24);
        const Extended q = finite(signA, 16383 + random.below(64), shortSignificand(random, bitsA));
        const Extended b = finite(signB, 16383 + random.below(64), shortSignificand(random, bitsB));
        return { fromHardware(hardware(q) * hardware(b)), b };
    }
    case 6: { // zeros and the largest and smallest magnitudes
        static const Extended specials[] = { Extended::fromBits(0, 0), Extended::fromBits(0, 1),
            Extended::fromBits(0, 0x7FFFFFFFFFFFFFFF), Extended::fromBits(1, Extended::leadingBit),
            Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF), Extended::fromBits(0x3FFF,
                Extended::leadingBit), Extended::fromBits(0x7FFF, Extended::leadingBit) };
        const Extended a = specials[random.below(std::size(specials))];
        const Extended b = random.below(2) ? specials[random.below(std::size(specials))]
                                           : finite(false, random.below(0x7FFF), random.next());
        return { signA ? -a : a, signB ? -b : b };
    }
    default: // random bits around 1
        return { finite(signA, 16383 + random.below(130) - 65, random.next()),
            finite(signB, 16383 + random.below(130) - 65, random.next()) };
    }
}

/// One operation on the core's Extended or, as the reference, on the x87's long double.
template<typename Number> Number applied(Operation operation, Number a, Number b)
{
    switch (operation) {
    case Operation::add: return a + b;
    case Operation::subtract: return a - b;
    case Operation::multiply: return a * b;
    case Operation::divide: return a / b;
    }
    return a;
}

/// The flags the core's checks derive from a result of finite operands.
std::uint16_t flagsFromResult(Operation operation, Extended a, Extended b, Extended result)
{
    if (!isfinite(a) || !isfinite(b))
        return isnan(result) ? invalidFlag : 0;
    if (isnan(result))
        return invalidFlag;
    if (isinf(result))
        return operation == Operation::divide && b == 0 ? zeroDivideFlag : overflowFlag;
    return 0;
}

class Differential : public ::testing::TestWithParam<Operation> {
protected:
    void SetUp() override { loadArithmeticEnvironment(); }
};

TEST_P(Differential, AgreesWithTheX87BitForBit)
{
    const Operation operation = GetParam();
    Bits random(0x5EED0000 + static_cast<int>(operation));
    long failures = 0;
    for (long i = pairCount(); i > 0; --i) {
        const Pair pair = randomPair(random, operation);
        takeFlags();
        const Extended expected = fromHardware(applied(operation, hardware(pair.a), hardware(pair.b)));
        const std::uint16_t flags = takeFlags();
        const Extended actual = applied(operation, pair.a, pair.b);
        const bool sameBits = actual.format() == expected.format()
            || (isnan(actual) && isnan(expected)); // which NaN is not the core's concern
        const bool sameFault = flagsFromResult(operation, pair.a, pair.b, actual) == flags;
        if (!sameBits || !sameFault) {
            ADD_FAILURE() << operationNames[static_cast<int>(operation)] << " "
                          << describe(pair.a) << ", " << describe(pair.b) << ": core " << describe(actual) << ", x87 "
                          << describe(expected) << " flags " << flags;
            if (++failures == 10)
                break;
        }
    }
}

std::string operationName(const ::testing::TestParamInfo<Operation> &info)
{
    return operationNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Operations, Differential,
    ::testing::Values(Operation::add, Operation::subtract, Operation::multiply, Operation::divide),
    operationName);

/// An extended value likely to land near the double's range: its normal range's ends, its
/// subnormals and just below them, halfway cases between doubles.
Extended randomNearDoubleRange(Bits &random)
{
    const bool negative = random.next() & 1;
    switch (random.below(5)) {
    case 0: return finite(negative, random.below(0x7FFF), random.next());
    case 1: return finite(negative, 16383 + 1023 - 2 + random.below(4), random.next());
    case 2: return finite(negative, 16383 - 1022 - 60 + random.below(64), random.next());
    case 3: { // a double's halfway point, or a unit of the last place around it
        const std::uint64_t halfway = random.next() | 0x400;
        const std::uint64_t bits = (halfway & ~std::uint64_t { 0x7FF }) | 0x400;
        const int nudge = random.below(3) - 1;
        return finite(negative, 16383 - 1100 + random.below(2200),
            bits + static_cast<std::uint64_t>(nudge));
    }
    default: return finite(negative, 16383 + random.below(130) - 65, random.next());
    }
}

TEST(DifferentialConversions, StoreToDoubleAgreesWithTheX87)
{
    loadArithmeticEnvironment();
    Bits random(0xD0B1E);
    long failures = 0;
    for (long i = pairCount(); i > 0; --i) {
        const Extended x = randomNearDoubleRange(random);
        const double expected = static_cast<double>(hardware(x));
        const double actual = toDouble(x);
        if (std::memcmp(&expected, &actual, sizeof actual) != 0) {
            ADD_FAILURE() << describe(x) << ": core " << actual << ", x87 " << expected;
            if (++failures == 10)
                break;
        }
    }
}

TEST(DifferentialConversions, FromDoubleAndIntegersAgreesWithTheX87)
{
    loadArithmeticEnvironment();
    Bits random(0xF00D);
    long failures = 0;
    for (long i = pairCount(); i > 0; --i) {
        const std::uint64_t bits = random.next() >> random.below(64);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (d != d)
            continue; // a NaN's payload is not the core's concern
        const auto signedBits = static_cast<std::int64_t>(bits);
        const struct {
            Extended actual;
            long double expected;
        } conversions[] = { { Extended(d), d }, { Extended(-d), -d }, { Extended(bits),
            static_cast<long double>(bits) }, { Extended(signedBits), static_cast<long double>(signedBits) } };
        for (const auto &c : conversions)
            if (c.actual.format() != fromHardware(c.expected).format()) {
                ADD_FAILURE() << std::hex << bits << ": core " << describe(c.actual) << ", x87 "
                              << describe(fromHardware(c.expected));
                if (++failures == 10)
                    return;
            }
    }
}

} // namespace
