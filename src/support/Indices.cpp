/*
 * Keeps list indices inside [first, first + count). ClampIndex bounds a value or wraps it, and
 * MoveIndex moves a stored index and reports whether it changed.
 */
#include "support/Indices.h"

int ClampIndex(int value, int first, int count, int wrap) {
    if (count <= 0) return first;
    const int last = first + count - 1;
    if (value < first) return wrap ? last : first;
    if (value > last) return wrap ? first : last;
    return value;
}

int MoveIndex(int* index, int count, int mode, int step) {
    const int old = *index;
    if (count <= 0) {
        *index = 0;
    } else {
        int moved = ClampIndex(*index, 0, count, 0);
        if (mode == MoveToFirst) {
            moved = 0;
        } else if (mode == MoveToLast) {
            moved = count - 1;
        } else {
            // Widened so that a large step saturates instead of overflowing.
            const long long target = static_cast<long long>(moved) + step;
            // Past either end the target is set just outside, so the clamp below pins it: count 5,
            // index 3, step 10 gives 5, then 4.
            moved = target < 0 ? -1 : (target >= count ? count : static_cast<int>(target));
        }
        *index = ClampIndex(moved, 0, count, 0);
    }
    return *index != old ? 1 : 0;
}
