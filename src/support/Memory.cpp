/*
 * Allocation that ends the process on exhaustion instead of returning null or throwing.
 * CheckedAlloc, CheckedStrDup and the new handler share one exit path.
 */
#include "support/Memory.h"

#include <cstring>
#include <new>
#include <unistd.h>

namespace {

[[noreturn]] void OutOfMemory() {
    // Nothing may allocate here; write(2) needs no buffer.
    static constexpr char message[] = "ERM";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(1);
}

} // namespace

void* CheckedAlloc(std::size_t size) {
    // A zero size asks for one byte, so a null return can only mean failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) OutOfMemory();
    return block;
}

void InstallOutOfMemoryHandler() {
    std::set_new_handler(&OutOfMemory);
}

char* CheckedStrDup(const char* text) {
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(CheckedAlloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
