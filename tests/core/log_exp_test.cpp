// ln and e^x pinned bit for bit, the same on every processor.

#include "log_exp.h"

#include <gtest/gtest.h>

namespace {

TEST(LogExp, ExactCases)
{
    EXPECT_EQ(correctlyRoundedLog({0x3FFF, 0x8000000000000000u}), (ExtendedFormat{0, 0}));
    EXPECT_EQ(correctlyRoundedExp({0, 0}), (ExtendedFormat{0x3FFF, 0x8000000000000000u}));
}

} // namespace
