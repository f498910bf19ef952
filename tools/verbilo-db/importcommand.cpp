#include "tools/verbilo-db/importcommand.h"

#include <filesystem>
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

// How much of a file tells a note export by its header.
constexpr std::size_t SourceStartBytes = 64;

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
        // Read once, then told apart: a source read twice would lose to the
        // first reading what a pipe gave it.
        const TSourceFile file(request.SourcePath);
        const std::string_view text = file.Text();
        // Older exports of notes have no header lines; their name ends in .txt.
        const std::string extension = Extension(request.SourcePath);
        if (extension == ".txt" || extension == ".tsv" ||
            LooksLikeAnkiText(std::string(text.substr(0, SourceStartBytes))))
            words = AnkiWords(text, request.SourcePath);
        else
            words = CsvWords(text, request.SourcePath);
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
