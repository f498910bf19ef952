#include "database/tablecodepage.h"

#include "platform/learnerlanguage.h"

TCodePageChoice DecideTableCodePage(const std::string& setting, const std::string& tablePath,
                                    std::uint8_t languageDriver)
{
    TCodePageChoice choice =
        ChooseCodePage(setting, ReadCodePageFile(tablePath), languageDriver, LearnerLanguage());
    if (choice.Source == TCodePageSource::CodePageFile) choice.File = CodePageFileOf(tablePath);
    return choice;
}

std::string UnreadableCodePageMessage(const TCodePageChoice& choice)
{
    if (choice.Number == Utf8CodePage || !IsMultiByteCodePage(choice.Number)) return {};
    std::string source = CodePageSourceName(choice.Source);
    if (!choice.File.empty()) source += " " + choice.File;
    return "The table's code page " + std::to_string(choice.Number) + " (chosen by " + source +
           ") stores characters in more than one byte, which Verbilo cannot read.\r\n"
           "Please save the table in a single-byte code page such as 1251 or 1252, or in UTF-8 (65001), "
           "or set \"Code Page\" to the one it is in.";
}
