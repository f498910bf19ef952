#pragma once

// What the other dBASE readers make of a table: python3-dbf, python3-dbfread,
// pgdbf, GDAL and shapelib, each through tests/support/writer_tables.py.

#include <cstdio>
#include <string>

#include "tests/support/tempdir.h"

namespace testsupport {

inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// "gdal=2 pgdbf=2 python3-dbf=3 python3-dbfread=2 shapelib=3": the records
// each reader read, "unread" for a reader that failed.
inline std::string ReaderCounts(const std::string& table)
{
    TTempDir work;
    const std::string snapshot = work.File("snapshot.json");
    CommandOutput(std::string(VERBILO_PYTHON) + " " + VERBILO_SOURCE_DIR +
                  "/tests/support/writer_tables.py snapshot '" + table + "' " + snapshot);
    std::string counts = CommandOutput(
        std::string(VERBILO_PYTHON) + " -c \"import json; d = json.load(open('" + snapshot +
        "')); print(' '.join('%s=%s' % (k, len(v) if isinstance(v, list) else 'unread') for k, v in "
        "sorted(d.items())))\"");
    while (!counts.empty() && counts.back() == '\n') counts.pop_back();
    return counts;
}

// The records of one reader in the snapshot, as JSON.
inline std::string ReaderRecords(const std::string& table, const std::string& reader)
{
    TTempDir work;
    const std::string snapshot = work.File("snapshot.json");
    CommandOutput(std::string(VERBILO_PYTHON) + " " + VERBILO_SOURCE_DIR +
                  "/tests/support/writer_tables.py snapshot '" + table + "' " + snapshot);
    std::string records =
        CommandOutput(std::string(VERBILO_PYTHON) + " -c \"import json; print(json.dumps(json.load(open('" +
                      snapshot + "'))['" + reader + "'], ensure_ascii=False))\"");
    while (!records.empty() && records.back() == '\n') records.pop_back();
    return records;
}

}  // namespace testsupport
