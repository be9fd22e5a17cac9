#pragma once

#include <QtTest>

// Ends the test function when the step before it failed: a helper's QCOMPARE
// returns from the helper only.
#define STEP(call)                      \
    do {                                \
        call;                           \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)
