/*
 * Death tests for running out of memory. Once InstallOutOfMemoryHandler has run, a failing new on
 * the main thread or on a worker thread must end the process with exit code 1 and "ERM" as its
 * whole stderr output. CheckedAlloc ends the same way without any handler being installed.
 */
#include "support/Memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UnderSanitizer = true; // their allocators report the failure themselves
#else
constexpr bool UnderSanitizer = false;
#endif

// More than any machine can give: the allocation fails at once.
constexpr std::size_t Impossible = std::size_t{1} << 46;

void AllocateTooMuch() {
    // The volatile pointer and the write through it keep the allocation from being optimized away,
    // so new really runs and fails.
    volatile char* block = new char[Impossible];
    block[0] = 1;
    delete[] block;
}

TEST(OutOfMemory, ANewThatFailsOnAnyThreadEndsWithERMAndExitCode1) {
    if (UnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the process itself";
    // The threadsafe style re-executes the test binary for each death test, which the second case
    // needs because it starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallOutOfMemoryHandler();
            AllocateTooMuch();
        },
        ::testing::ExitedWithCode(1), "^ERM$");
    EXPECT_EXIT(
        {
            InstallOutOfMemoryHandler();
            std::thread worker(&AllocateTooMuch);
            worker.join();
        },
        ::testing::ExitedWithCode(1), "^ERM$");
}

TEST(OutOfMemory, CheckedAllocEndsTheSameWay) {
    if (UnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the process itself";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void* volatile block = CheckedAlloc(Impossible);
            std::free(block);
        },
        ::testing::ExitedWithCode(1), "^ERM$");
}

} // namespace
