/*
 * Table tests for ClampIndex and MoveIndex. ClampIndex maps a value into the range first to
 * first+count-1, pinning it to the nearer end, or jumping to the opposite end when wrap is set; a
 * count of zero or less yields first. MoveIndex moves an index among count rows by mode and step,
 * clamps the result, and returns 1 only when the index actually changed.
 */
#include "support/Indices.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(ClampIndex, BringsTheValueIntoRange) {
    struct Row {
        const char* name;
        int value;
        int first;
        int count;
        int wrap;
        int expected;
    };
    // Example: "offset above wraps" has the range 5 to 7 (first 5, count 3). The value 8 lies past
    // 7, so with wrap it becomes 5, and without wrap ("offset above") it becomes 7.
    const std::vector<Row> rows = {
        {"no count gives first", 5, 0, 0, 0, 0},
        {"negative count gives first", 5, 3, -4, 1, 3},
        {"inside", 4, 0, 10, 0, 4},
        {"below", -1, 0, 10, 0, 0},
        {"above", 10, 0, 10, 0, 9},
        {"below wraps to last", -1, 0, 10, 1, 9},
        {"above wraps to first", 10, 0, 10, 1, 0},
        {"offset below", 4, 5, 3, 0, 5},
        {"offset above", 8, 5, 3, 0, 7},
        {"offset above wraps", 8, 5, 3, 1, 5},
        {"offset last is inside", 7, 5, 3, 1, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClampIndex(row.value, row.first, row.count, row.wrap), row.expected);
    }
}

TEST(MoveIndex, MovesAndReportsAChange) {
    struct Row {
        const char* name;
        int index;
        int count;
        int mode;
        int step;
        int expected;
        int changed;
    };
    // MoveByStep with a step of 0 only reclamps, which is how an index of 9 falls back to 8 once
    // the list has shrunk to 9 rows. Huge steps must not overflow: from 1, a step of INT_MAX still
    // pins at 9, and from 5, a step of INT_MIN pins at 0.
    const std::vector<Row> rows = {
        {"empty list resets", 5, 0, MoveByStep, 0, 0, 1},
        {"empty list already at zero", 0, 0, MoveByStep, 0, 0, 0},
        {"to first", 3, 10, MoveToFirst, 0, 0, 1},
        {"to last", 3, 10, MoveToLast, 0, 9, 1},
        {"already last", 9, 10, MoveToLast, 0, 9, 0},
        {"after deleting the last row", 9, 9, MoveByStep, 0, 8, 1},
        {"after deleting a middle row", 4, 9, MoveByStep, 0, 4, 0},
        {"step forward", 4, 10, MoveByStep, 3, 7, 1},
        {"step past the end", 8, 10, MoveByStep, 5, 9, 1},
        {"step before the start", 2, 10, MoveByStep, -5, 0, 1},
        {"index out of range is clamped first", -3, 10, MoveByStep, 1, 1, 1},
        {"huge step", 1, 10, MoveByStep, INT_MAX, 9, 1},
        {"huge negative step", 5, 10, MoveByStep, INT_MIN, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int index = row.index;
        EXPECT_EQ(MoveIndex(&index, row.count, row.mode, row.step), row.changed);
        EXPECT_EQ(index, row.expected);
    }
}

} // namespace
