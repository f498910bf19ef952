#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a file front to back in large blocks with pread, so that a pass over
// every record costs a few system calls instead of one per record. The
// file's own position is neither used nor moved.
class TSequentialReader {
public:
    TSequentialReader(int file, std::uint64_t offset, std::size_t blockSize = 256 * 1024);

    // Points at the next `n` bytes and moves past them; `got` is how many
    // there are (fewer at the end of the file or after a read error). The
    // bytes stay valid until the next call.
    const char* Next(std::size_t n, std::size_t& got);
    void Seek(std::uint64_t offset);

private:
    void Refill(std::size_t keep);

    int File;
    std::vector<char> Buffer;
    std::uint64_t BufferOffset;  // file offset of Buffer[0]
    std::size_t Filled = 0;      // bytes of Buffer holding file data
    std::size_t Used = 0;        // bytes of Buffer already handed out
    bool AtEnd = false;
};
