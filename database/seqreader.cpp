#include "database/seqreader.h"

#include "database/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

TSequentialReader::TSequentialReader(int file, std::uint64_t offset, std::size_t blockSize)
    : File(file), Buffer(blockSize), BufferOffset(offset)
{
    posix_fadvise(File, static_cast<off_t>(offset), 0, POSIX_FADV_SEQUENTIAL);
}

void TSequentialReader::Seek(std::uint64_t offset)
{
    const std::uint64_t position = BufferOffset + Used;
    if (offset >= BufferOffset && offset <= BufferOffset + Filled && offset >= position) {
        Used = static_cast<std::size_t>(offset - BufferOffset);
        return;
    }
    BufferOffset = offset;
    Filled = Used = 0;
    AtEnd = false;
}

// Moves the unread bytes to the front and fills the rest of the buffer.
void TSequentialReader::Refill(std::size_t keep)
{
    std::memmove(Buffer.data(), Buffer.data() + Used, keep);
    BufferOffset += Used;
    Used = 0;
    Filled = keep;
    if (AtEnd) return;
    const std::size_t wanted = Buffer.size() - Filled;
    const std::size_t got = ReadAt(File, Buffer.data() + Filled, wanted, BufferOffset + Filled);
    Filled += got;
    AtEnd = got < wanted;
}

const char* TSequentialReader::Next(std::size_t n, std::size_t& got)
{
    if (Filled - Used < n && !AtEnd) {
        if (n > Buffer.size()) Buffer.resize(n);
        Refill(Filled - Used);
    }
    got = std::min(n, Filled - Used);
    const char* bytes = Buffer.data() + Used;
    Used += got;
    return bytes;
}
