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
