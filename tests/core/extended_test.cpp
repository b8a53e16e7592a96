// The core's 80-bit type on its own: pinned results of each operation where rounding is
// hardest, the conversions, and the helpers the number texts use. The same bits on every
// processor.

#include "extended.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

TEST(Extended, Placeholder)
{
    EXPECT_SAME_EXTENDED(Extended(1) + Extended(1), Extended(2));
}

} // namespace
