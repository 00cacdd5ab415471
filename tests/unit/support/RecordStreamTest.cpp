/*
 * Tests RecordStream, a buffered binary file stream. Open accepts read, write (which creates or
 * truncates the file) or append mode. Writes collect in a buffer of RecordStreamBufferSize bytes
 * and reach the file in pieces as the buffer fills, on Flush, or on close, whereas WriteThrough
 * sends its bytes at once. Reads refill the buffer from the file. Built on these are little-endian
 * 16- and 32-bit integers, a bare signature, and strings stored as a 16- or 32-bit count followed
 * by the characters. A short read or a failed write sets the flag that RecordStream_Failed
 * reports.
 */
#include "support/RecordStream.h"

#include "common/Sandbox.h"
#include "support/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using StreamPtr = std::unique_ptr<RecordStream, RecordStreamCloser>;

StreamPtr Open(const std::string& path, int mode) {
    return StreamPtr(RecordStream_Open(path.c_str(), mode));
}

// The bytes repeat in a cycle of 251, which does not line up with the 9998-byte pieces, so a piece
// that is lost, repeated or misplaced changes the file.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Printable characters only: a text has no zero byte inside.
std::string Text(std::size_t length) {
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);
    return text;
}

// Low byte first, the same order the stream writes.
std::string U16Bytes(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Low 16 bits first, each half written low byte first.
std::string U32Bytes(std::uint32_t value) {
    return U16Bytes(static_cast<std::uint16_t>(value & 0xFFFF)) +
           U16Bytes(static_cast<std::uint16_t>(value >> 16));
}

std::string FileBytes(const std::string& path) {
    return Sandbox::read(path);
}

TEST(RecordStreamOpen, MissingFileForReadingGivesNoStream) {
    Sandbox box;
    EXPECT_EQ(RecordStream_Open(box.path("missing.dat").c_str(), StreamRead), nullptr);
    // Opening a missing file for reading must not create it.
    EXPECT_FALSE(std::filesystem::exists(box.path("missing.dat")));
}

TEST(RecordStreamOpen, MissingFileForWritingIsCreatedEmptyWithUmaskPermissions) {
    Sandbox box;
    const std::string path = box.path("new.dat");
    // The umask is fixed for this call so the result does not depend on the umask the test run
    // inherits; with 022 the file must come out as 0644.
    const mode_t previous = ::umask(022);
    StreamPtr stream = Open(path, StreamWrite);
    ::umask(previous);
    ASSERT_NE(stream, nullptr);
    // A new write stream starts with an empty buffer of the full size.
    EXPECT_EQ(stream->bufferSize, RecordStreamBufferSize);
    EXPECT_EQ(stream->position, 0);
    EXPECT_EQ(stream->mode, StreamWrite);
    stream.reset();

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(RecordStreamOpen, WritingTruncatesAnExistingFile) {
    Sandbox box;
    const std::string path = box.write("old.dat", "previous contents");
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    RecordStream_Write(stream.get(), "ab", 2);
    stream.reset();
    EXPECT_EQ(FileBytes(path), "ab");
}

TEST(RecordStreamOpen, RefusesFoldersAndUnknownModes) {
    Sandbox box;
    // Folders are refused in both modes, and mode 3 is refused as unknown; the refused open leaves
    // the file untouched.
    EXPECT_EQ(RecordStream_Open(box.root().c_str(), StreamRead), nullptr);
    EXPECT_EQ(RecordStream_Open(box.root().c_str(), StreamWrite), nullptr);
    const std::string path = box.write("file.dat", "x");
    EXPECT_EQ(RecordStream_Open(path.c_str(), 3), nullptr);
    EXPECT_EQ(FileBytes(path), "x");
    // Appending keeps what the file holds (a download fetched in ranges).
    {
        StreamPtr stream = Open(path, StreamAppend);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(RecordStream_Write(stream.get(), "yz", 2), 2);
    }
    EXPECT_EQ(FileBytes(path), "xyz");
}

TEST(RecordStreamOpen, FileDescriptorIsNotInherited) {
    Sandbox box;
    StreamPtr stream = Open(box.path("cloexec.dat"), StreamWrite);
    ASSERT_NE(stream, nullptr);
    // FD_CLOEXEC keeps the descriptor from passing into child processes the program starts.
    EXPECT_NE(::fcntl(stream->file, F_GETFD) & FD_CLOEXEC, 0);
}

TEST(RecordStreamClose, AbsentStreamIsIgnored) {
    RecordStream_Close(nullptr);
}

// The buffer never holds more than 9999 bytes, and a call is cut into pieces of 9998 bytes.
TEST(RecordStreamWrite, PiecesReachTheFileAsTheBufferFills) {
    struct Row {
        const char* name;
        std::vector<int> writes;
        long onDiskBeforeClose;
        int waiting;
    };
    // New bytes go into the buffer while the total fits in 9999. Otherwise the waiting bytes go to
    // the file first, and any longer write is sent in 9998-byte pieces. So 10000 writes 9998 and
    // keeps 2, and 30000 writes three pieces, 29994 bytes, and keeps 6. For two writes of 5000,
    // the second does not fit beside the first, so the first 5000 go out. For 5001 writes of 2,
    // the 5000th would make 10000, so 9998 go out and 4 end up waiting.
    const Row rows[] = {
        {"one byte", {1}, 0, 1},
        {"one full piece", {9998}, 0, 9998},
        {"9999 fills the buffer exactly", {9999}, 0, 9999},
        {"10000 spills the first piece", {10000}, 9998, 2},
        {"10240 is 9998 then 242", {10240}, 9998, 242},
        {"30000 is three pieces and six bytes", {30000}, 29994, 6},
        {"two halves of 5000", {5000, 5000}, 5000, 5000},
        {"9999 then one byte", {9999, 1}, 9999, 1},
        {"many small writes", std::vector<int>(5001, 2), 9998, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        const std::string path = box.path("pieces.dat");
        int total = 0;
        for (int length : row.writes) total += length;
        const std::string bytes = Pattern(static_cast<std::size_t>(total));

        StreamPtr stream = Open(path, StreamWrite);
        ASSERT_NE(stream, nullptr);
        int offset = 0;
        for (int length : row.writes) {
            EXPECT_EQ(RecordStream_Write(stream.get(), bytes.data() + offset, length), length);
            offset += length;
        }
        // file_size shows what reached the file while the stream is still open; the reset then
        // closes the stream and writes out whatever waits.
        EXPECT_EQ(static_cast<long>(std::filesystem::file_size(path)), row.onDiskBeforeClose);
        EXPECT_EQ(stream->position, row.waiting);
        EXPECT_LE(stream->position, RecordStreamBufferSize - 1);
        stream.reset();
        EXPECT_EQ(FileBytes(path), bytes);
    }
}

TEST(RecordStreamWrite, NothingForEmptyOrNegativeLengths) {
    Sandbox box;
    const std::string path = box.path("empty.dat");
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(RecordStream_Write(stream.get(), "abc", 0), 0);
    EXPECT_EQ(RecordStream_Write(stream.get(), "abc", -5), 0);
    stream.reset();
    EXPECT_EQ(FileBytes(path), "");
}

TEST(RecordStreamWrite, FullDiskIsReportedByFlushAndFailed) {
    StreamPtr stream = Open("/dev/full", StreamWrite);
    if (!stream) GTEST_SKIP() << "/dev/full is not available";
    const std::string bytes = Pattern(100);
    // On /dev/full the buffered write succeeds, because nothing has reached the device yet. The
    // error shows only when Flush tries to write: it returns 0 and sets the failed flag.
    EXPECT_EQ(RecordStream_Write(stream.get(), bytes.data(), 100), 100);
    EXPECT_EQ(RecordStream_Failed(stream.get()), 0);
    EXPECT_EQ(RecordStream_Flush(stream.get()), 0);
    EXPECT_EQ(RecordStream_Failed(stream.get()), 1);
}

TEST(RecordStreamWrite, FlushPutsTheWaitingBytesOnDisk) {
    Sandbox box;
    const std::string path = box.path("flush.dat");
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    RecordStream_Write(stream.get(), "abcde", 5);
    EXPECT_EQ(FileBytes(path), "");
    // Flush returns 1 on success and empties the buffer; later writes continue where the file
    // ends.
    EXPECT_EQ(RecordStream_Flush(stream.get()), 1);
    EXPECT_EQ(stream->position, 0);
    EXPECT_EQ(FileBytes(path), "abcde");
    EXPECT_EQ(RecordStream_Failed(stream.get()), 0);
    RecordStream_Write(stream.get(), "fg", 2);
    stream.reset();
    EXPECT_EQ(FileBytes(path), "abcdefg");
}

TEST(RecordStreamWriteThrough, WaitingBytesFirstThenTheBlockInOneWrite) {
    Sandbox box;
    const std::string path = box.path("through.dat");
    const std::string bytes = Pattern(3 * RecordStreamBufferSize + 5);
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    RecordStream_Write(stream.get(), bytes.data(), 7);
    // The block is about three buffers long, so it cannot fit the buffer. The 7 waiting bytes must
    // reach the file ahead of it for the order to hold.
    const int block = static_cast<int>(bytes.size()) - 9;
    EXPECT_EQ(RecordStream_WriteThrough(stream.get(), bytes.data() + 7, block), block);
    // Nothing of it waits in the buffer: all of it is on disk already.
    EXPECT_EQ(stream->position, 0);
    EXPECT_EQ(FileBytes(path), bytes.substr(0, bytes.size() - 2));
    RecordStream_Write(stream.get(), bytes.data() + 7 + block, 2);
    // Zero and negative lengths return 0 and leave the failed flag clear.
    EXPECT_EQ(RecordStream_WriteThrough(stream.get(), "x", 0), 0);
    EXPECT_EQ(RecordStream_WriteThrough(stream.get(), "x", -1), 0);
    EXPECT_EQ(RecordStream_Failed(stream.get()), 0);
    stream.reset();
    EXPECT_EQ(FileBytes(path), bytes);
}

TEST(RecordStreamWriteThrough, FullDiskIsReportedAtOnce) {
    StreamPtr stream = Open("/dev/full", StreamWrite);
    if (!stream) GTEST_SKIP() << "/dev/full is not available";
    const std::string bytes = Pattern(100);
    // WriteThrough returns the requested length even though the device refused the bytes; the
    // failure shows at once, but only in the flag.
    EXPECT_EQ(RecordStream_WriteThrough(stream.get(), bytes.data(), 100), 100);
    EXPECT_EQ(RecordStream_Failed(stream.get()), 1);
}

TEST(RecordStreamRead, DeliversUpToTheEndOfTheFile) {
    struct Row {
        const char* name;
        std::size_t fileSize;
        std::vector<int> reads;
        std::vector<int> delivered;
        bool failed;
    };
    // A read that runs into the end returns what there was and sets the failed flag, and a read at
    // the end returns 0. A single read larger than the buffer is served across several refills. In
    // "buffer-sized file", the 10000 bytes come as 9999 and then 1, and the third read finds the
    // end.
    const Row rows[] = {
        {"empty file", 0, {4}, {0}, true},
        {"exact small read", 10, {10}, {10}, false},
        {"short at the end", 10, {6, 6, 6}, {6, 4, 0}, true},
        {"one piece then the rest", 25000, {9998, 15002}, {9998, 15002}, false},
        {"across refills", 25000, {7000, 7000, 7000, 4000}, {7000, 7000, 7000, 4000}, false},
        {"one call of several pieces", 25000, {25000}, {25000}, false},
        {"one call past the end", 25000, {30000}, {25000}, true},
        {"buffer-sized file", 10000, {9999, 1, 1}, {9999, 1, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        const std::string bytes = Pattern(row.fileSize);
        StreamPtr stream = Open(box.write("in.dat", bytes), StreamRead);
        ASSERT_NE(stream, nullptr);

        std::string got;
        for (std::size_t i = 0; i < row.reads.size(); ++i) {
            // The chunk is prefilled so that undelivered bytes cannot pass as data; only the first
            // n bytes are appended.
            std::string chunk(static_cast<std::size_t>(row.reads[i]), '\xEE');
            const int n = RecordStream_Read(stream.get(), chunk.data(), row.reads[i]);
            EXPECT_EQ(n, row.delivered[i]) << "read " << i;
            if (n > 0) got.append(chunk, 0, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(got, bytes);
        EXPECT_EQ(RecordStream_Failed(stream.get()), row.failed ? 1 : 0);
    }
}

TEST(RecordStreamRead, ByteByByteMatchesTheFile) {
    Sandbox box;
    // Reading 21000 bytes one at a time takes the reader through more than one refill.
    const std::string bytes = Pattern(21000);
    StreamPtr stream = Open(box.write("in.dat", bytes), StreamRead);
    ASSERT_NE(stream, nullptr);
    std::string got;
    char c = 0;
    while (RecordStream_Read(stream.get(), &c, 1) == 1) got.push_back(c);
    EXPECT_EQ(got, bytes);
}

TEST(RecordStreamRead, ReadingAStreamOpenForWritingFails) {
    Sandbox box;
    StreamPtr stream = Open(box.path("w.dat"), StreamWrite);
    ASSERT_NE(stream, nullptr);
    char c = 0;
    // A read on a write-mode stream returns -1, which is distinct from the 0 returned at end of
    // file.
    EXPECT_EQ(RecordStream_Read(stream.get(), &c, 1), -1);
}

TEST(RecordStreamIntegers, AreWrittenLowByteFirst) {
    Sandbox box;
    const std::string path = box.path("ints.dat");
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(RecordStream_WriteU16(stream.get(), 0x1234), 2);
    // -2 as an unsigned 16-bit value is 0xFFFE, written as FE then FF.
    EXPECT_EQ(RecordStream_WriteU16(stream.get(), static_cast<std::uint16_t>(-2)), 2);
    EXPECT_EQ(RecordStream_WriteU32(stream.get(), 0x89ABCDEFu), 4);
    EXPECT_EQ(RecordStream_WriteU32(stream.get(), static_cast<std::uint32_t>(-1)), 4);
    stream.reset();
    EXPECT_EQ(FileBytes(path), std::string("\x34\x12\xFE\xFF\xEF\xCD\xAB\x89\xFF\xFF\xFF\xFF", 12));
}

TEST(RecordStreamIntegers, ValueIsStoredOnlyWhenAllBytesWereRead) {
    struct Row {
        const char* name;
        std::string file;
        int u16Result;
        std::uint16_t u16Value;
        int u32Result;
        std::uint32_t u32Value;
    };
    // A short read returns the number of bytes it got and leaves the output untouched (0xBEEF and
    // 0xDEADBEEF stay). Three bytes are enough for a 16-bit value but not for a 32-bit one.
    const Row rows[] = {
        {"three bytes", std::string("\x01\x02\x03", 3), 2, 0x0201, 3, 0xDEADBEEF},
        {"one byte", std::string("\x01", 1), 1, 0xBEEF, 1, 0xDEADBEEF},
        {"empty", std::string(), 0, 0xBEEF, 0, 0xDEADBEEF},
        {"four bytes", std::string("\x01\x02\x03\x04", 4), 2, 0x0201, 4, 0x04030201},
        {"high bits", std::string("\xFF\xFF\xFF\xFF", 4), 2, 0xFFFF, 4, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        const std::string path = box.write("in.dat", row.file);

        StreamPtr forU16 = Open(path, StreamRead);
        ASSERT_NE(forU16, nullptr);
        std::uint16_t small = 0xBEEF;
        EXPECT_EQ(RecordStream_ReadU16(forU16.get(), &small), row.u16Result);
        EXPECT_EQ(small, row.u16Value);

        StreamPtr forU32 = Open(path, StreamRead);
        ASSERT_NE(forU32, nullptr);
        std::uint32_t large = 0xDEADBEEF;
        EXPECT_EQ(RecordStream_ReadU32(forU32.get(), &large), row.u32Result);
        EXPECT_EQ(large, row.u32Value);
        // Only a complete 32-bit read leaves the failed flag clear.
        EXPECT_EQ(RecordStream_Failed(forU32.get()), row.u32Result == 4 ? 0 : 1);
    }
}

TEST(RecordStreamSignature, WrittenWithoutCountOrTerminator) {
    Sandbox box;
    const std::string path = box.path("sig.dat");
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    // The return value is the number of signature bytes written.
    EXPECT_EQ(RecordStream_WriteSignature(stream.get(), "VIDFERRY"), 8);
    stream.reset();
    EXPECT_EQ(FileBytes(path), "VIDFERRY");
}

TEST(RecordStreamSignature, MatchesOnlyTheExactBytes) {
    struct Row {
        const char* name;
        std::string file;
        int result;
        int nextByte;
    };
    // The comparison is byte for byte and case-sensitive. A file shorter than the signature fails
    // the check, and the next read then finds nothing.
    const Row rows[] = {
        {"exact file", "VIDFERRY", 1, -1},   {"followed by data", "VIDFERRYZ", 1, 'Z'},
        {"shorter file", "VIDF", 0, -1},     {"empty file", "", 0, -1},
        {"other case", "vidferryZ", 0, 'Z'}, {"last byte differs", "VIDFERRXZ", 0, 'Z'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        StreamPtr stream = Open(box.write("in.dat", row.file), StreamRead);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(RecordStream_CheckSignature(stream.get(), "VIDFERRY"), row.result);
        // The signature's bytes are consumed whether or not they matched.
        unsigned char next = 0;
        const int n = RecordStream_Read(stream.get(), &next, 1);
        EXPECT_EQ(n == 1 ? next : -1, row.nextByte);
    }
}

TEST(RecordStreamString16, WriterStoresCountThenCharacters) {
    struct Row {
        const char* name;
        const char* text;
        std::string bytes;
    };
    // A null text is written like an empty one: a zero count and no characters.
    const Row rows[] = {
        {"absent text", nullptr, std::string("\0\0", 2)},
        {"empty text", "", std::string("\0\0", 2)},
        {"short text", "abc",
         std::string("\x03\x00"
                     "abc",
                     5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        const std::string path = box.path("s16.dat");
        StreamPtr stream = Open(path, StreamWrite);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(RecordStream_WriteString16(stream.get(), row.text), 1);
        stream.reset();
        EXPECT_EQ(FileBytes(path), row.bytes);
    }
}

TEST(RecordStreamString16, TextBeyondTheCountRangeIsCutAndReported) {
    Sandbox box;
    const std::string path = box.path("long16.dat");
    const std::string text(40000, 'q');
    StreamPtr stream = Open(path, StreamWrite);
    ASSERT_NE(stream, nullptr);
    // A text longer than 32767 characters is written cut to 32767, with a matching count, and the
    // call returns 0.
    EXPECT_EQ(RecordStream_WriteString16(stream.get(), text.c_str()), 0);
    stream.reset();
    EXPECT_EQ(FileBytes(path), U16Bytes(32767) + std::string(32767, 'q'));
}

// The field after each string shows whether the reader stopped at the right byte.
TEST(RecordStreamString16, ReaderHonoursTheBufferAndKeepsTheNextFieldInPlace) {
    struct Row {
        const char* name;
        std::string file;
        int size;
        int result;
        std::string text;
        bool nextReadable;
        bool failed;
    };
    const std::string next = U16Bytes(0x4321);
    // A text is taken only when its length is at most size - 2: 260 into 262 succeeds, but 261 is
    // skipped, returning 0 with an empty output. The skipped characters are still consumed, even
    // across refills, so the field that follows stays in place. A size of 1 holds not even the
    // empty text. A count with the high bit set counts as damage and sets the flag. When the end
    // cuts off the characters, the part received is kept ("abcd") with result 0. When the end cuts
    // off the count, the buffer is left untouched.
    const Row rows[] = {
        {"260 into 262", U16Bytes(260) + std::string(260, 'a') + next, 262, 1,
         std::string(260, 'a'), true, false},
        {"261 into 262 is skipped", U16Bytes(261) + std::string(261, 'b') + next, 262, 0, "", true,
         false},
        {"5000 into 262 is skipped", U16Bytes(5000) + Pattern(5000) + next, 262, 0, "", true,
         false},
        {"20000 spans refills", U16Bytes(20000) + Pattern(20000) + next, 262, 0, "", true, false},
        {"empty", U16Bytes(0) + next, 262, 1, "", true, false},
        {"size 1 holds nothing", U16Bytes(0) + next, 1, 0, "", true, false},
        {"negative count is damage", U16Bytes(0x8000) + std::string(10, 'c') + next, 262, 0, "",
         false, true},
        {"characters cut by the end", U16Bytes(10) + "abcd", 262, 0, "abcd", false, true},
        {"count cut by the end", std::string("\x05", 1), 262, 0, "untouched", false, true},
        {"over-long and cut by the end", U16Bytes(300) + std::string(100, 'd'), 262, 0, "", false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        StreamPtr stream = Open(box.write("in.dat", row.file), StreamRead);
        ASSERT_NE(stream, nullptr);
        // The buffer is filled with "untouched" and then 0x7F bytes, so any byte the reader
        // writes, or fails to write, shows up.
        std::vector<char> buffer(262, '\x7F');
        std::memcpy(buffer.data(), "untouched", 10);
        EXPECT_EQ(RecordStream_ReadString16(stream.get(), buffer.data(), row.size), row.result);
        EXPECT_EQ(std::string(buffer.data()), row.text);
        if (row.nextReadable) {
            std::uint16_t value = 0;
            EXPECT_EQ(RecordStream_ReadU16(stream.get(), &value), 2);
            EXPECT_EQ(value, 0x4321);
        }
        EXPECT_EQ(RecordStream_Failed(stream.get()), row.failed ? 1 : 0);
    }
}

TEST(RecordStreamString32, RoundTripsWithCountFirst) {
    Sandbox box;
    const std::string path = box.path("s32.dat");
    StreamPtr writer = Open(path, StreamWrite);
    ASSERT_NE(writer, nullptr);
    // Each call returns 1 and writes a 4-byte count followed by the characters, with no
    // terminator.
    EXPECT_EQ(RecordStream_WriteString32(writer.get(), "ab"), 1);
    EXPECT_EQ(RecordStream_WriteString32(writer.get(), ""), 1);
    writer.reset();
    EXPECT_EQ(FileBytes(path), U32Bytes(2) + "ab" + U32Bytes(0));

    StreamPtr reader = Open(path, StreamRead);
    ASSERT_NE(reader, nullptr);
    OwnedString first(RecordStream_ReadString32(reader.get(), 1002));
    OwnedString second(RecordStream_ReadString32(reader.get(), 1002));
    EXPECT_STREQ(first.get(), "ab");
    EXPECT_STREQ(second.get(), "");
    EXPECT_EQ(RecordStream_Failed(reader.get()), 0);
}

TEST(RecordStreamString32, ReaderCutsToTheMaximumAndSkipsTheRest) {
    struct Row {
        const char* name;
        std::string file;
        int maximum;
        std::string text;
        bool nextReadable;
        bool failed;
    };
    const std::string next = U32Bytes(0xA1B2C3D4);
    const std::string title300 = Text(300);
    // The maximum includes the terminator, so at most maximum - 1 characters are kept: 300 and 258
    // both give 257. The rest of the text is skipped so the next field is read in place. Maximums
    // of 1 and 0 keep nothing yet still return a string. When the end cuts a record short, the
    // characters received are returned and the flag is set. A count of 0xFFFFFFFF in a small file
    // ends the same way.
    const Row rows[] = {
        {"300 with maximum 258", U32Bytes(300) + title300 + next, 258, title300.substr(0, 257),
         true, false},
        {"257 with maximum 258", U32Bytes(257) + title300.substr(0, 257) + next, 258,
         title300.substr(0, 257), true, false},
        {"258 with maximum 258", U32Bytes(258) + title300.substr(0, 258) + next, 258,
         title300.substr(0, 257), true, false},
        {"2001 with maximum 2002", U32Bytes(2001) + Text(2001) + next, 2002, Text(2001), true,
         false},
        {"30000 with maximum 1002", U32Bytes(30000) + Text(30000) + next, 1002,
         Text(30000).substr(0, 1001), true, false},
        {"maximum 1 takes nothing", U32Bytes(3) + "xyz" + next, 1, "", true, false},
        {"maximum 0 takes nothing", U32Bytes(3) + "xyz" + next, 0, "", true, false},
        {"count cut by the end", std::string("\x03\x00", 2), 258, "", false, true},
        {"characters cut by the end", U32Bytes(10) + "abc", 258, "abc", false, true},
        {"huge count in a small file", U32Bytes(0xFFFFFFFFu) + "abcdef", 258, "abcdef", false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        StreamPtr stream = Open(box.write("in.dat", row.file), StreamRead);
        ASSERT_NE(stream, nullptr);
        OwnedString text(RecordStream_ReadString32(stream.get(), row.maximum));
        // Every row, the damaged ones included, gets a string back rather than null.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text.get()), row.text);
        if (row.nextReadable) {
            std::uint32_t value = 0;
            EXPECT_EQ(RecordStream_ReadU32(stream.get(), &value), 4);
            EXPECT_EQ(value, 0xA1B2C3D4u);
        }
        EXPECT_EQ(RecordStream_Failed(stream.get()), row.failed ? 1 : 0);
    }
}

TEST(RecordStreamRoundTrip, MixedElementsAcrossManyBuffers) {
    Sandbox box;
    const std::string path = box.path("mixed.dat");
    const std::string block = Pattern(777);
    constexpr int Records = 400;
    {
        StreamPtr writer = Open(path, StreamWrite);
        ASSERT_NE(writer, nullptr);
        RecordStream_WriteSignature(writer.get(), "MIXED");
        for (int i = 0; i < Records; ++i) {
            // Text lengths run from 0 to 89 and each record ends with 777 raw bytes, so over 400
            // records the fields land across buffer boundaries at varying offsets.
            const std::string text(static_cast<std::size_t>(i % 90),
                                   static_cast<char>('a' + i % 26));
            RecordStream_WriteU16(writer.get(), static_cast<std::uint16_t>(i));
            RecordStream_WriteString16(writer.get(), text.c_str());
            // Multiplying by 100003 gives values beyond 16 bits, so all four bytes of the field
            // are exercised.
            RecordStream_WriteU32(writer.get(), static_cast<std::uint32_t>(i) * 100003u);
            RecordStream_WriteString32(writer.get(), text.c_str());
            RecordStream_Write(writer.get(), block.data(), static_cast<int>(block.size()));
        }
    }
    StreamPtr reader = Open(path, StreamRead);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(RecordStream_CheckSignature(reader.get(), "MIXED"), 1);
    for (int i = 0; i < Records; ++i) {
        SCOPED_TRACE(i);
        const std::string text(static_cast<std::size_t>(i % 90), static_cast<char>('a' + i % 26));
        std::uint16_t small = 0;
        std::uint32_t large = 0;
        char buffer[262];
        std::string raw(block.size(), '\0');
        ASSERT_EQ(RecordStream_ReadU16(reader.get(), &small), 2);
        EXPECT_EQ(small, i);
        ASSERT_EQ(RecordStream_ReadString16(reader.get(), buffer, sizeof buffer), 1);
        EXPECT_EQ(std::string(buffer), text);
        ASSERT_EQ(RecordStream_ReadU32(reader.get(), &large), 4);
        EXPECT_EQ(large, static_cast<std::uint32_t>(i) * 100003u);
        // A maximum of 258 allows 257 characters, more than the 89 of the longest text.
        OwnedString copy(RecordStream_ReadString32(reader.get(), 258));
        EXPECT_EQ(std::string(copy.get()), text);
        ASSERT_EQ(RecordStream_Read(reader.get(), raw.data(), static_cast<int>(raw.size())),
                  static_cast<int>(raw.size()));
        EXPECT_EQ(raw, block);
    }
    EXPECT_EQ(RecordStream_Failed(reader.get()), 0);
    char extra = 0;
    // After the last record the file is exhausted: one more read returns 0, and only then is the
    // failed flag set.
    EXPECT_EQ(RecordStream_Read(reader.get(), &extra, 1), 0);
    EXPECT_EQ(RecordStream_Failed(reader.get()), 1);
}

} // namespace
