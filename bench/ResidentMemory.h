// The resident memory of this process, as the kernel counts it.
#pragma once

#include <cstdio>
#include <unistd.h>

// In KiB; 0 when it cannot be read.
inline long ResidentKiB() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    long size = 0;
    long resident = 0;
    if (std::fscanf(file, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(file);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
