/*
 * Buffers binary reads and writes on a file descriptor. Writes gather in a fixed buffer that goes
 * to the file when the next piece would not fit, at RecordStream_Flush and at RecordStream_Close;
 * reads refill the same buffer from the file, keeping bytes not yet read. Numbers are
 * little-endian, strings carry a 16- or 32-bit length before their characters, and signatures are
 * bare bytes. Errors do not stop later calls; they set the failed flag, which nothing clears, so
 * loaders read on and ask RecordStream_Failed at their checkpoints. A stream reads or writes,
 * fixed at RecordStream_Open.
 */
#include "support/RecordStream.h"

#include "support/Memory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A call is cut into pieces that always fit the buffer beside a few waiting bytes.
constexpr int PieceSize = RecordStreamBufferSize - 2;

// Resumes after short writes and retries interrupted ones until every byte is out; false on an
// error or a write that takes nothing.
bool WriteAll(int file, const unsigned char* bytes, int length) {
    while (length > 0) {
        const ssize_t written = ::write(file, bytes, static_cast<std::size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<int>(written);
    }
    return true;
}

// The waiting bytes are dropped even when writing them failed; the failure is kept in failed.
void WriteWaiting(RecordStream* stream) {
    if (stream->position == 0) return;
    if (!WriteAll(stream->file, stream->buffer, stream->position)) stream->failed = 1;
    stream->position = 0;
}

// A plain read(2) may stop early on pipes and signals; only the end of the file should.
int ReadUpTo(int file, unsigned char* into, int count) {
    int got = 0;
    while (got < count) {
        const ssize_t n = ::read(file, into + got, static_cast<std::size_t>(count - got));
        if (n < 0 && errno == EINTR) continue;
        // An error after some bytes arrived reports those bytes, not the error.
        if (n < 0) return got > 0 ? got : -1;
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    return got;
}

// length is at most the buffer size, which PieceSize guarantees. Example: with a buffer of 10000,
// position 9990 and filled 10000, a request for 20 moves the 10 unread bytes to the front, reads
// up to 9990 more after them, then copies 20. Fewer than length come back only when the refill
// meets the end of the file or an error; -1 when it fails with nothing read.
int ReadPiece(RecordStream* stream, unsigned char* destination, int length) {
    const int unread = stream->filled - stream->position;
    if (length > unread) {
        if (unread > 0) std::memmove(stream->buffer, stream->buffer + stream->position, unread);
        // The unread bytes now lie at the start, whatever the refill brings.
        stream->filled = unread;
        stream->position = 0;
        const int got =
            ReadUpTo(stream->file, stream->buffer + unread, stream->bufferSize - unread);
        if (got < 0) return -1;
        stream->filled = unread + got;
        length = std::min(length, stream->filled);
    }
    std::memcpy(destination, stream->buffer + stream->position, static_cast<std::size_t>(length));
    stream->position += length;
    return length;
}

// Passes over characters that a reader had no room for, so the next field is read where it lies.
void Skip(RecordStream* stream, std::uint64_t count) {
    // Running out of file before count bytes are passed sets failed, since the next field cannot
    // be found.
    while (count > 0) {
        if (stream->filled == stream->position) {
            const int got = ReadUpTo(stream->file, stream->buffer, stream->bufferSize);
            if (got <= 0) {
                stream->failed = 1;
                return;
            }
            stream->filled = got;
            stream->position = 0;
        }
        const auto unread = static_cast<std::uint64_t>(stream->filled - stream->position);
        const auto step = std::min(count, unread);
        stream->position += static_cast<int>(step);
        count -= step;
    }
}

// A new allocation on each call, so every ReadString32 result is an allocation of its own, as
// after a successful read.
char* EmptyString() {
    auto* text = static_cast<char*>(CheckedAlloc(1));
    text[0] = '\0';
    return text;
}

} // namespace

// nullptr for a null path, an unknown mode, a failed open, a folder, and in read mode anything but
// a regular file. The process umask narrows 0666, as for any open.
RecordStream* RecordStream_Open(const char* path, int mode) {
    if (path == nullptr) return nullptr;
    int flags = 0;
    if (mode == StreamRead) {
        // A FIFO at the path would hold the open until some writer came; the test below then
        // refuses it.
        flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    } else if (mode == StreamWrite) {
        // Truncated below, and only when not empty already.
        flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    } else if (mode == StreamAppend) {
        flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    } else {
        return nullptr;
    }
    int file = -1;
    do {
        // Retries when a signal interrupts the open.
        file = ::open(path, flags, 0666);
    } while (file < 0 && errno == EINTR);
    if (file < 0) return nullptr;
    // A folder opens read-only on Linux, but it is no file to read records from; nor is a FIFO,
    // a socket or a device, whose reads may wait for ever or never end.
    struct stat info {};
    if (::fstat(file, &info) != 0 || S_ISDIR(info.st_mode) ||
        (mode == StreamRead && !S_ISREG(info.st_mode))) {
        ::close(file);
        return nullptr;
    }
    // ext4 writes out a file that was truncated to empty as soon as it is closed (its guard for
    // programs that replace a file in place), which halves the speed of a download into an
    // empty temporary file made beforehand. An empty file needs no truncation.
    if (mode == StreamWrite && info.st_size > 0 && ::ftruncate(file, 0) != 0) {
        ::close(file);
        return nullptr;
    }

    auto* stream = static_cast<RecordStream*>(CheckedAlloc(sizeof(RecordStream)));
    stream->buffer = static_cast<unsigned char*>(CheckedAlloc(RecordStreamBufferSize));
    stream->bufferSize = RecordStreamBufferSize;
    stream->filled = 0;
    stream->position = 0;
    // An appending stream writes like any other.
    stream->mode = mode == StreamAppend ? StreamWrite : mode;
    stream->file = file;
    stream->failed = 0;
    return stream;
}

// Writes any waiting bytes, but a failure here is lost with the stream; RecordStream_Flush before
// closing reports it.
void RecordStream_Close(RecordStream* stream) {
    if (stream == nullptr) return;
    if (stream->mode == StreamWrite) WriteWaiting(stream);
    ::close(stream->file);
    std::free(stream->buffer);
    std::free(stream);
}

// In write mode with length above 0, takes all length bytes and returns length; a failed file
// write shows only in failed. The buffer goes out whenever the next piece would pass bufferSize -
// 1 bytes: at position 5000, a 6000-byte piece (11000 > 9999) sends the 5000 first and lands at
// the start. 25000 bytes go in pieces of 9998, 9998 and 5004.
int RecordStream_Write(RecordStream* stream, const void* bytes, int length) {
    if (length <= 0 || stream->mode != StreamWrite) return 0;
    const auto* source = static_cast<const unsigned char*>(bytes);
    int accepted = 0;
    while (accepted < length) {
        const int piece = std::min(PieceSize, length - accepted);
        if (stream->position + piece > stream->bufferSize - 1) WriteWaiting(stream);
        std::memcpy(stream->buffer + stream->position, source + accepted,
                    static_cast<std::size_t>(piece));
        stream->position += piece;
        accepted += piece;
    }
    return accepted;
}

// Returns the bytes delivered. Fewer than length (end of file) sets failed, and a read error gives
// -1 when nothing was delivered. Each piece lands right after those already delivered, so a short
// piece leaves no gap.
int RecordStream_Read(RecordStream* stream, void* destination, int length) {
    if (stream->mode != StreamRead) return -1;
    if (length <= 0) return 0;
    auto* target = static_cast<unsigned char*>(destination);
    int delivered = 0;
    for (int asked = 0; asked < length;) {
        const int piece = std::min(PieceSize, length - asked);
        const int got = ReadPiece(stream, target + delivered, piece);
        if (got < 0) {
            stream->failed = 1;
            return delivered > 0 ? delivered : -1;
        }
        delivered += got;
        // asked moves by the whole piece even when fewer came, so the loop ends after as many
        // pieces as length needs; once the file has ended, the later pieces bring 0.
        asked += piece;
    }
    if (delivered < length) stream->failed = 1;
    return delivered;
}

// Refills an empty buffer to look ahead, and the bytes found stay for the next read. The end of
// the file and a read error both give 1; a writing stream gives 0.
int RecordStream_AtEnd(RecordStream* stream) {
    if (stream->mode != StreamRead) return 0;
    if (stream->position < stream->filled) return 0;
    stream->position = 0;
    stream->filled = 0;
    const int got = ReadUpTo(stream->file, stream->buffer, stream->bufferSize);
    if (got <= 0) return 1;
    stream->filled = got;
    return 0;
}

// Low byte first: 0x1234 is stored as the bytes 34 12.
int RecordStream_WriteU16(RecordStream* stream, std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>(value >> 8)};
    return RecordStream_Write(stream, bytes, 2);
}

int RecordStream_WriteU32(RecordStream* stream, std::uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
        static_cast<unsigned char>((value >> 16) & 0xFF), static_cast<unsigned char>(value >> 24)};
    return RecordStream_Write(stream, bytes, 4);
}

// *value keeps its old content unless both bytes arrived.
int RecordStream_ReadU16(RecordStream* stream, std::uint16_t* value) {
    unsigned char bytes[2];
    const int got = RecordStream_Read(stream, bytes, 2);
    if (got == 2) *value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return got;
}

int RecordStream_ReadU32(RecordStream* stream, std::uint32_t* value) {
    unsigned char bytes[4];
    const int got = RecordStream_Read(stream, bytes, 4);
    if (got == 4) {
        *value = static_cast<std::uint32_t>(bytes[0]) |
                 (static_cast<std::uint32_t>(bytes[1]) << 8) |
                 (static_cast<std::uint32_t>(bytes[2]) << 16) |
                 (static_cast<std::uint32_t>(bytes[3]) << 24);
    }
    return got;
}

// The count is capped at INT16_MAX (32767): a 40000-character text stores 32767 and its first
// 32767 characters, and the call gives 0. It gives 1 only when the whole text went in.
int RecordStream_WriteString16(RecordStream* stream, const char* text) {
    if (text == nullptr) text = "";
    const std::size_t length = std::strlen(text);
    // A longer text would store a negative count, which no reader can get past.
    const int count = static_cast<int>(std::min<std::size_t>(length, INT16_MAX));
    RecordStream_WriteU16(stream, static_cast<std::uint16_t>(count));
    const int accepted = count > 0 ? RecordStream_Write(stream, text, count) : 0;
    return accepted == count && static_cast<std::size_t>(count) == length ? 1 : 0;
}

// Characters are read only for a count of at most size - 2, which leaves room for the terminator:
// with size 10, a count of 8 is read and a count of 9 is skipped.
int RecordStream_ReadString16(RecordStream* stream, char* buffer, int size) {
    std::uint16_t stored = 0;
    if (RecordStream_ReadU16(stream, &stored) != 2) return 0;
    const int count = static_cast<std::int16_t>(stored);
    if (count < 0) {
        if (size > 0) buffer[0] = '\0';
        stream->failed = 1;
        return 0;
    }
    if (count >= size - 1) {
        if (size > 0) buffer[0] = '\0';
        Skip(stream, static_cast<std::uint64_t>(count));
        return 0;
    }
    const int got = count > 0 ? RecordStream_Read(stream, buffer, count) : 0;
    // After a read error (-1) the terminator goes at 0, giving an empty string; a partial read
    // keeps the characters that came and gives 0.
    buffer[std::max(got, 0)] = '\0';
    return got == count ? 1 : 0;
}

int RecordStream_WriteString32(RecordStream* stream, const char* text) {
    if (text == nullptr) text = "";
    const std::size_t length = std::strlen(text);
    // A 32-bit count takes any length up to INT_MAX; a longer text is cut there and gives 0.
    const int count = static_cast<int>(std::min<std::size_t>(length, INT_MAX));
    RecordStream_WriteU32(stream, static_cast<std::uint32_t>(count));
    const int accepted = count > 0 ? RecordStream_Write(stream, text, count) : 0;
    return accepted == count && static_cast<std::size_t>(count) == length ? 1 : 0;
}

// The count may be any 32-bit value, hence the 64-bit arithmetic. Example: with maximum 100 and a
// stored count of 250, 99 characters are read, the other 151 are skipped, and a 100-byte string
// comes back. A maximum of 0 or less reads nothing and skips the whole count.
char* RecordStream_ReadString32(RecordStream* stream, int maximum) {
    std::uint32_t stored = 0;
    if (RecordStream_ReadU32(stream, &stored) != 4) {
        stream->failed = 1;
        return EmptyString();
    }
    // The stored count is outside data: the allocation is bounded by the caller's maximum.
    const std::uint64_t count = stored;
    const std::uint64_t room = maximum > 0 ? static_cast<std::uint64_t>(maximum) - 1 : 0;
    const std::uint64_t taken = std::min(count, room);
    auto* text = static_cast<char*>(CheckedAlloc(static_cast<std::size_t>(taken) + 1));
    const int got = taken > 0 ? RecordStream_Read(stream, text, static_cast<int>(taken)) : 0;
    text[std::max(got, 0)] = '\0';
    // The rest is skipped only when the kept part arrived whole; otherwise the stream has already
    // failed.
    if (static_cast<std::uint64_t>(std::max(got, 0)) == taken) Skip(stream, count - taken);
    return text;
}

// Writes the characters alone, with no count or terminator, so the reader must know the length;
// RecordStream_CheckSignature reads strlen(signature) bytes back.
int RecordStream_WriteSignature(RecordStream* stream, const char* signature) {
    const std::size_t length = std::strlen(signature);
    return RecordStream_Write(stream, signature,
                              static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
}

// Reads exactly strlen(signature) bytes, in chunks of 256, even after a mismatch, so the stream
// ends up after the signature either way. 1 on a match; 0 on a mismatch or a short read; an empty
// signature reads nothing and gives 1.
int RecordStream_CheckSignature(RecordStream* stream, const char* signature) {
    const std::size_t length = std::strlen(signature);
    bool same = true;
    unsigned char chunk[256];
    for (std::size_t offset = 0; offset < length;) {
        const int wanted = static_cast<int>(std::min(sizeof chunk, length - offset));
        if (RecordStream_Read(stream, chunk, wanted) != wanted) return 0;
        if (std::memcmp(chunk, signature + offset, static_cast<std::size_t>(wanted)) != 0)
            same = false;
        offset += static_cast<std::size_t>(wanted);
    }
    return same ? 1 : 0;
}

// A null stream counts as failed, so a failed open can be checked the same way.
int RecordStream_Failed(const RecordStream* stream) {
    return stream == nullptr || stream->failed != 0 ? 1 : 0;
}

int RecordStream_Flush(RecordStream* stream) {
    if (stream->mode == StreamWrite) WriteWaiting(stream);
    return stream->failed != 0 ? 0 : 1;
}

// The waiting bytes go first so the file keeps the order of the calls. Returns length even when
// the write failed.
int RecordStream_WriteThrough(RecordStream* stream, const void* bytes, int length) {
    if (length <= 0 || stream->mode != StreamWrite) return 0;
    WriteWaiting(stream);
    if (!WriteAll(stream->file, static_cast<const unsigned char*>(bytes), length))
        stream->failed = 1;
    return length;
}
