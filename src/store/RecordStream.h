// The buffered binary file reader and writer shared by both data files and the downloads.
#pragma once

#include <cstdint>

// The values given to Open's int mode; the loaders open with StreamRead.
enum StreamMode { StreamRead = 0, StreamWrite = 1 };

inline constexpr int RecordStreamBufferSize = 10000;

struct RecordStream {
    unsigned char* buffer;
    int bufferSize;
    int filled;
    int position;
    int mode;
    // The descriptor that fstat receives when the entry list load sizes its reservation from the
    // file's length.
    int file;
};

RecordStream* RecordStream_Open(const char* path, int mode);
void RecordStream_Close(RecordStream* stream);
int RecordStream_Write(RecordStream* stream, const void* bytes, int length);
// Returns the bytes delivered; the settings loader treats anything short of length as the end of
// usable data.
int RecordStream_Read(RecordStream* stream, void* destination, int length);
int RecordStream_WriteU16(RecordStream* stream, std::uint16_t value);
int RecordStream_WriteU32(RecordStream* stream, std::uint32_t value);
int RecordStream_ReadU16(RecordStream* stream, std::uint16_t* value);
// Returns the bytes read; the list loader takes only 4 as a whole value.
int RecordStream_ReadU32(RecordStream* stream, std::uint32_t* value);
int RecordStream_WriteString16(RecordStream* stream, const char* text);
int RecordStream_ReadString16(RecordStream* stream, char* buffer, int size);
int RecordStream_WriteString32(RecordStream* stream, const char* text);
char* RecordStream_ReadString32(RecordStream* stream, int maximum);
int RecordStream_WriteSignature(RecordStream* stream, const char* signature);
int RecordStream_CheckSignature(RecordStream* stream, const char* signature);

// Scoped ownership for callers: closes on every path.
struct RecordStreamCloser {
    // std::unique_ptr calls its deleter only for a non-null pointer, so a failed Open never
    // reaches Close through this.
    void operator()(RecordStream* stream) const noexcept { RecordStream_Close(stream); }
};
