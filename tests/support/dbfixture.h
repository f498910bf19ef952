#pragma once

// Test tables for every test suite: well-formed dBASE III tables are made by
// Debian's python3-dbf (a real dBASE tool, never our own writer); malformed
// ones are byte-edited copies of those, through the byte helpers below.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace testsupport {

// One record. Values follow the field order; missing trailing values are
// blank. Text is given as the bytes stored in the table (its code page; see
// Encode). Dates are "YYYYMMDD" or blank, numbers their decimal text or blank.
// A blank date is stored as eight spaces, a blank number as spaces of the
// field's width, a deleted record has '*' as its deletion byte.
struct TRow {
    std::vector<std::string> Values;
    bool Deleted = false;
};

// Makes the table `path` (overwritten) with python3-dbf:
//   MakeTable(p, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)", rows);
// Field types C, D, N and L are supported. `kind` is python3-dbf's table
// type: "db3" (dBASE III), "clp" (Clipper), "fp" (FoxPro), "vfp" (Visual
// FoxPro, whose fields may be declared "null"). Throws std::runtime_error
// when the tool fails (its output is in the message).
void MakeTable(const std::string& path, const std::string& fields, const std::vector<TRow>& rows,
               const std::string& codepage = "cp1251", const std::string& kind = "db3");

// Reads a table back with python3-dbf: every record in file order, text
// fields in the table's code page with trailing spaces removed, dates as
// "YYYYMMDD" or "", numbers as decimal text or "".
std::vector<TRow> ReadTable(const std::string& path);

// Changes a table the way a learner's own dBASE tool would: runs the Python
// `script` with `table`, the table opened for writing by python3-dbf, and
// the modules `dbf` and `datetime`:
//   EditTable(p, "dbf.delete(table[0])\ntable.pack()\n");
void EditTable(const std::string& path, const std::string& script);

// Appends copies of the table's last record until it holds `total` records,
// updating the 32-bit record count of the header and the end-of-file mark.
// Makes large tables in a fraction of the time the tool would take.
void ExpandTable(const std::string& path, std::uint32_t total);

// UTF-8 text converted to the bytes of a single-byte code page ("cp1251").
std::string Encode(const std::string& utf8, const std::string& codepage = "cp1251");

// Byte access for editing copies and for checking what a program wrote.
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// Overwrites bytes of an existing file at `offset`.
void PatchBytes(const std::string& path, std::uint64_t offset, const std::string& bytes);
void WriteTextFile(const std::string& path, const std::string& text);

// The layout values of a dBASE header, read from the file's bytes.
struct TTableLayout {
    std::uint32_t RecordCount = 0;
    std::uint32_t HeaderLength = 0;
    std::uint32_t RecordLength = 0;
    std::uint64_t RecordOffset(std::uint32_t record) const
    {
        return HeaderLength + std::uint64_t(record) * RecordLength;
    }
};
TTableLayout ReadLayout(const std::string& path);

}  // namespace testsupport
