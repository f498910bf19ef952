#include "tools/verbilo-db/importcommand.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/verbilo-db/ankiwords.h"
#include "tools/verbilo-db/csvwords.h"
#include "tools/verbilo-db/kvtmldocument.h"
#include "tools/verbilo-db/tablemaker.h"

namespace {

std::string Extension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// The first bytes of a file, enough to tell a note export by its header.
std::string SourceStart(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string start(64, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

int Import(const TImportRequest& request, std::ostream& out)
{
    if (request.List) {
        ListLanguages(request.SourcePath, out);
        return 0;
    }
    CheckTarget(request.TablePath, request.CodePage, request.Force);
    TWordList words;
    if (IsKvtmlPath(request.SourcePath)) {
        words = KvtmlWords(request.SourcePath, request.Languages);
    } else {
        // Older exports of notes have no header lines; their name ends in .txt.
        const std::string extension = Extension(request.SourcePath);
        if (extension == ".txt" || extension == ".tsv" || LooksLikeAnkiText(SourceStart(request.SourcePath)))
            words = ReadAnkiWords(request.SourcePath);
        else
            words = ReadCsvWords(request.SourcePath);
    }
    MakeTable(words, request.TablePath, request.CodePage, out);
    return 0;
}

}  // namespace

bool IsKvtmlPath(const std::string& path) { return Extension(path) == ".kvtml"; }

int RunImport(const TImportRequest& request, std::ostream& out, std::ostream& err)
{
    try {
        return Import(request, out);
    } catch (const std::exception& error) {
        err << "verbilo-db import: " << error.what() << '\n';
        return 1;
    }
}
