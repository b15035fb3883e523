#pragma once
// Time for a program core in tests: a fake clock stepped as a view's timer would step it.

#include "program_core.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvfit::testsupport {

// Steps the program on a fake clock until it wants nothing more (the valleys' quiet time, their
// slices, the class table's rows).
inline void StepUntilIdle(TProgramCore& program)
{
    double now = 0;
    for (int steps = 0; steps < 100'000; ++steps) {
        const TStepWish wish = program.Step(now);
        if (wish.At == StepNever)
            return;
        now = std::max(now + 1, wish.At);
    }
    FAIL() << "the program never came to rest";
}

} // namespace rvfit::testsupport
