// Index helpers for list navigation.
#pragma once

// MoveIndex modes: to the first index, to the last, or by a step.
enum MoveMode { MoveToFirst = 0, MoveToLast = 1, MoveByStep = 2 };

int ClampIndex(int value, int first, int count, int wrap);
int MoveIndex(int* index, int count, int mode, int step);
