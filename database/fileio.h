#pragma once

#include <cstddef>
#include <cstdint>

// Positioned reads and writes that go on after a partial transfer or an
// interrupted call, so that a caller sees either all its bytes or the end.

// Bytes read at `offset`: fewer than `n` only when the file ends first or a
// read fails.
std::size_t ReadAt(int file, void* buffer, std::size_t n, std::uint64_t offset);

// True when all `n` bytes reached the file at `offset`; false, writing
// nothing, when the file no longer reaches that far.
bool WriteAt(int file, const void* buffer, std::size_t n, std::uint64_t offset);

// An advisory lock on bytes of a file for as long as it lives, so that two
// writers of this program never both read and rewrite the same record in
// between each other's read and write. Open-file locks: they belong to the
// descriptor, not to the process, and go with it. Waits a moment for a
// lock another writer holds, then goes on without it rather than hang; a
// file system without locks is written unlocked.
class TRangeLock {
public:
    TRangeLock(int file, std::uint64_t offset, std::uint64_t length);
    ~TRangeLock();
    TRangeLock(const TRangeLock&) = delete;
    TRangeLock& operator=(const TRangeLock&) = delete;

private:
    int File;
    std::uint64_t Offset;
    std::uint64_t Length;
    bool Held = false;
};
