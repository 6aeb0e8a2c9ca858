// The upper halves of the AVX registers, left in use by Qt's code, make every SSE instruction of
// ours slow until they are cleared.

#include "platform/clear_upper_vector_state.h"
#include "tests/support/vector_state_probe.h"

#include <gtest/gtest.h>

TEST(VectorState, ClearingLeavesTheUpperHalvesUnused)
{
    if (!canObserveUpperState())
        GTEST_SKIP() << "the processor does not report the AVX state in use";
    dirtyUpperState();
    ASSERT_TRUE(upperStateInUse()); // the probe works
    clearUpperVectorState();
    EXPECT_FALSE(upperStateInUse());
    clearUpperVectorState(); // and again on a clean state
    EXPECT_FALSE(upperStateInUse());
}
