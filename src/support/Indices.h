// Index helpers for list navigation.
#pragma once

int ClampIndex(int value, int first, int count, int wrap);
int MoveIndex(int* index, int count, int mode, int step);
