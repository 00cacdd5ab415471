// The buffered binary file reader and writer shared by both data files and the downloads.
#pragma once

#include <cstdint>

// StreamAppend writes after what the file holds (a download fetched in ranges).
enum StreamMode { StreamRead = 0, StreamWrite = 1, StreamAppend = 2 };

inline constexpr int RecordStreamBufferSize = 10000;

struct RecordStream {
    unsigned char* buffer;
    int bufferSize;
    int filled;
    int position;
    int mode;
    int file;
    // Set once a read came up short or met a count that no writer produces, or once a write to the
    // file failed; see RecordStream_Failed.
    int failed;
};

RecordStream* RecordStream_Open(const char* path, int mode);
void RecordStream_Close(RecordStream* stream);
int RecordStream_Write(RecordStream* stream, const void* bytes, int length);
int RecordStream_Read(RecordStream* stream, void* destination, int length);
int RecordStream_WriteU16(RecordStream* stream, std::uint16_t value);
int RecordStream_WriteU32(RecordStream* stream, std::uint32_t value);
int RecordStream_ReadU16(RecordStream* stream, std::uint16_t* value);
int RecordStream_ReadU32(RecordStream* stream, std::uint32_t* value);
int RecordStream_WriteString16(RecordStream* stream, const char* text);
// A count of size - 1 or more leaves the buffer empty, skips the characters and gives 0. A count
// that cannot be read leaves the buffer untouched; a negative one empties it; both give 0.
int RecordStream_ReadString16(RecordStream* stream, char* buffer, int size);
int RecordStream_WriteString32(RecordStream* stream, const char* text);
// Never more than maximum bytes: a longer string comes back cut to maximum - 1 characters and the
// rest is skipped. A count that cannot be read gives the empty string.
char* RecordStream_ReadString32(RecordStream* stream, int maximum);
int RecordStream_WriteSignature(RecordStream* stream, const char* signature);
int RecordStream_CheckSignature(RecordStream* stream, const char* signature);

// Reading: 1 once a read delivered fewer bytes than asked (end of file, read error) or met a
// damaged count (a negative String16 count, a count cut off by the end of the file). Nothing read
// after that point is usable, so loaders stop there. An over-long string whose surplus characters
// could be skipped is not damage: it reads back empty (String16) or cut (String32) and the next
// field is read from the right place. Writing: 1 once a write to the file failed or came up short
// (a full disk); call RecordStream_Flush first so that the waiting bytes have been written.
int RecordStream_Failed(const RecordStream* stream);
// Reading: 1 when every byte of the file has been read (a read error counts as the end too).
int RecordStream_AtEnd(RecordStream* stream);
// Writing: writes the waiting bytes to the file now. 1 when no write of this stream has failed.
int RecordStream_Flush(RecordStream* stream);
// Writing: the waiting bytes, then these, straight to the file in one write instead of buffer-sized
// pieces (for large blocks, such as a download's). Returns length, 0 for none; a failed write
// shows in RecordStream_Failed.
int RecordStream_WriteThrough(RecordStream* stream, const void* bytes, int length);

// Scoped ownership for callers: closes on every path.
struct RecordStreamCloser {
    void operator()(RecordStream* stream) const noexcept { RecordStream_Close(stream); }
};
