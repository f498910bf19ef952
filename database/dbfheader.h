#pragma once

#include <cstddef>
#include <cstdint>

// Where a dBASE file keeps what it says about itself: a header block of 32
// bytes, then one descriptor of 32 bytes per field, ended by the byte 0x0D;
// the records follow at the header length. Numbers are little-endian. The
// table reads these places, verbilo-db writes them and the tests edit them.
namespace DbfHeader {

inline constexpr std::size_t Size = 32;
inline constexpr std::size_t Version = 0;          // 8 bits
inline constexpr std::size_t Date = 1;             // year - 1900, month, day: 8 bits each
inline constexpr std::size_t RecordCount = 4;      // 32 bits
inline constexpr std::size_t HeaderLength = 8;     // 16 bits
inline constexpr std::size_t RecordLength = 10;    // 16 bits
inline constexpr std::size_t LanguageDriver = 29;  // 8 bits: names the code page

}  // namespace DbfHeader

namespace DbfDescriptor {

inline constexpr std::size_t Size = 32;
inline constexpr std::size_t Name = 0;  // 11 bytes, NUL-padded
inline constexpr std::size_t NameSize = 11;
inline constexpr std::size_t Type = 11;      // 'C', 'N', 'D', ...
inline constexpr std::size_t Length = 16;    // 8 bits (16 for a long character field)
inline constexpr std::size_t Decimals = 17;  // 8 bits
inline constexpr std::size_t Flags = 18;     // Visual FoxPro: 8 bits
inline constexpr unsigned char SystemField = 0x01;

}  // namespace DbfDescriptor

// The byte after the last field descriptor.
inline constexpr unsigned char DbfTerminator = 0x0D;

inline std::uint32_t LittleEndian16(const void* bytes)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    return b[0] | std::uint32_t(b[1]) << 8;
}

inline std::uint32_t LittleEndian32(const void* bytes)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    return LittleEndian16(b) | LittleEndian16(b + 2) << 16;
}
