// Allocation that cannot fail: on exhaustion the process ends with "ERM" and exit code 1.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

void* CheckedAlloc(std::size_t size);
// Makes every failed operator new, on any thread, end the process as CheckedAlloc does, so that
// no std::bad_alloc escapes a thread (which would end the process through std::terminate).
void InstallOutOfMemoryHandler();
char* CheckedStrDup(const char* text);

// Blocks from CheckedAlloc and CheckedStrDup are released with std::free.
struct FreeDeleter {
    void operator()(void* block) const noexcept { std::free(block); }
};
using OwnedString = std::unique_ptr<char, FreeDeleter>;
