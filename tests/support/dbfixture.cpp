#include "tests/support/dbfixture.h"

#include "database/dbfheader.h"

#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

// The tool's side. Values travel as hex so that any byte of any code page
// passes unchanged; text is decoded with the table's code page on the way in
// and encoded with it on the way out.
constexpr const char* ToolScript = R"PY(
import sys, datetime, dbf

def blank(raw):
    return raw.strip(b' ') == b''

def make(path, rowsFile):
    lines = open(rowsFile, 'rb').read().split(b'\n')
    codepage, _, kind = lines[0].decode().partition(' ')
    fields = bytes.fromhex(lines[1].decode()).decode('latin-1')
    table = dbf.Table(path, fields, dbf_type=kind or 'db3', codepage=codepage)
    table.open(dbf.READ_WRITE)
    names = table.field_names
    for line in lines[2:]:
        if not line:
            continue
        parts = line.split(b'\t')
        raws = [bytes.fromhex(p.decode()) for p in parts[1:]]
        values = []
        for i, name in enumerate(names):
            raw = raws[i] if i < len(raws) else b''
            kind, length, decimals = table.field_info(name)[:3]
            kind = chr(kind)
            if kind == 'C':
                values.append(raw.decode(codepage))
            elif kind == 'D':
                text = raw.decode('ascii').strip()
                values.append(None if not text else
                              datetime.date(int(text[:4]), int(text[4:6]), int(text[6:8])))
            elif kind == 'N':
                text = raw.decode('ascii').strip()
                values.append(None if not text else
                              (float(text) if decimals else int(text)))
            elif kind == 'L':
                text = raw.decode('ascii').strip().upper()
                values.append(None if not text else text in ('T', 'Y'))
            else:
                raise SystemExit('field type %s is not supported' % kind)
        table.append(tuple(values))
        if parts[0] == b'*':
            with table[-1] as record:
                dbf.delete(record)
    table.close()

def read(path, outFile):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    codepage = table.codepage.name
    with open(outFile, 'w') as out:
        for record in table:
            cells = ['*' if dbf.is_deleted(record) else '-']
            for name in table.field_names:
                value = record[name]
                if value is None:
                    text = b''
                elif isinstance(value, str):
                    text = value.rstrip(' ').encode(codepage)
                elif isinstance(value, datetime.date):
                    text = value.strftime('%Y%m%d').encode()
                elif isinstance(value, bool):
                    text = b'T' if value else b'F'
                else:
                    text = str(value).encode()
                cells.append(text.hex())
            out.write('\t'.join(cells) + '\n')
    table.close()

def edit(path, scriptFile):
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    exec(open(scriptFile).read(), {'dbf': dbf, 'datetime': datetime, 'table': table})
    table.close()

mode, path, other = sys.argv[1:4]
{'make': make, 'read': read, 'edit': edit}[mode](path, other)
)PY";

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool with its output in a log file; throws with the log when it
// does not finish with status 0.
void RunTool(const TTempDir& work, const std::string& mode, const std::string& table,
             const std::string& other)
{
    const std::string script = work.File("tool.py");
    const std::string log = work.File("tool.log");
    WriteTextFile(script, ToolScript);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string python = VERBILO_PYTHON;
    std::vector<std::string> args{python, script, mode, table, other};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot run " + python + ": " + std::strerror(spawned));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("python3-dbf failed on " + table + ":\n" + ReadText(log));
}

}  // namespace

void MakeTable(const std::string& path, const std::string& fields, const std::vector<TRow>& rows,
               const std::string& codepage, const std::string& kind)
{
    TTempDir work;
    std::string input = codepage + " " + kind + "\n" + Hex(fields) + "\n";
    for (const TRow& row : rows) {
        input += row.Deleted ? "*" : "-";
        for (const std::string& value : row.Values) input += "\t" + Hex(value);
        input += "\n";
    }
    const std::string rowsFile = work.File("rows.txt");
    WriteTextFile(rowsFile, input);
    std::filesystem::remove(path);
    RunTool(work, "make", path, rowsFile);
}

std::vector<TRow> ReadTable(const std::string& path)
{
    TTempDir work;
    const std::string outFile = work.File("records.txt");
    RunTool(work, "read", path, outFile);
    std::vector<TRow> rows;
    std::istringstream lines(ReadText(outFile));
    for (std::string line; std::getline(lines, line);) {
        TRow row;
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '\t');
        row.Deleted = cell == "*";
        while (std::getline(cells, cell, '\t')) row.Values.push_back(Unhex(cell));
        // A last empty cell leaves no text after its tab.
        if (!line.empty() && line.back() == '\t') row.Values.emplace_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

void EditTable(const std::string& path, const std::string& script)
{
    TTempDir work;
    const std::string scriptFile = work.File("edit.py");
    WriteTextFile(scriptFile, script);
    RunTool(work, "edit", path, scriptFile);
}

void ExpandTable(const std::string& path, std::uint32_t total)
{
    const TTableLayout layout = ReadLayout(path);
    if (layout.RecordCount == 0 || total < layout.RecordCount)
        throw std::runtime_error("ExpandTable needs a table with at most total records");
    std::string last(layout.RecordLength, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(layout.RecordOffset(layout.RecordCount - 1)));
        in.read(last.data(), layout.RecordLength);
        if (!in) throw std::runtime_error("cannot read the last record of " + path);
    }
    std::filesystem::resize_file(path, layout.RecordOffset(layout.RecordCount));
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(0, std::ios::end);
    // Whole blocks of copies keep the write calls few for a million records.
    const std::uint32_t perBlock = 4096;
    std::string block;
    for (std::uint32_t i = 0; i < perBlock; ++i) block += last;
    for (std::uint32_t left = total - layout.RecordCount; left > 0;) {
        const std::uint32_t n = left < perBlock ? left : perBlock;
        file.write(block.data(), static_cast<std::streamsize>(std::size_t(n) * last.size()));
        left -= n;
    }
    file.put('\x1a');
    const char count[4] = {char(total & 0xff), char((total >> 8) & 0xff), char((total >> 16) & 0xff),
                           char((total >> 24) & 0xff)};
    file.seekp(DbfHeader::RecordCount);
    file.write(count, 4);
    if (!file) throw std::runtime_error("cannot expand " + path);
}

std::string Encode(const std::string& utf8, const std::string& codepage)
{
    std::string name = codepage;
    if (name.rfind("cp", 0) == 0) name = "CP" + name.substr(2);
    iconv_t cd = iconv_open(name.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no code page " + codepage);
    std::string in = utf8;
    std::string out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    const std::size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("text not representable in " + codepage + ": " + utf8);
    out.resize(out.size() - dstLeft);
    return out;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void PatchBytes(const std::string& path, std::uint64_t offset, const std::string& bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot patch " + path);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

TTableLayout ReadLayout(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char h[DbfHeader::RecordLength + 2] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in) throw std::runtime_error("no dBASE header in " + path);
    TTableLayout layout;
    layout.RecordCount = LittleEndian32(h + DbfHeader::RecordCount);
    layout.HeaderLength = LittleEndian16(h + DbfHeader::HeaderLength);
    layout.RecordLength = LittleEndian16(h + DbfHeader::RecordLength);
    return layout;
}

}  // namespace testsupport
