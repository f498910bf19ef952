#include "app/language/interfacelanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include "options/inifile.h"
#include "platform/learnerlanguage.h"

namespace {

constexpr const char* Section = "Window";
constexpr const char* Key = "Language";

// The language of a setting or a locale's language tag ("ru", "ru-RU",
// "ru_RU.UTF-8"), if the program speaks it. "C" and "POSIX" are the
// program's own texts.
std::optional<TInterfaceLanguage> Spoken(const QString& tag)
{
    const QString language =
        tag.section(u'-', 0, 0).section(u'_', 0, 0).section(u'.', 0, 0).trimmed().toLower();
    if (language == u"ru") return TInterfaceLanguage::Russian;
    if (language == u"en" || language == u"c" || language == u"posix") return TInterfaceLanguage::English;
    return std::nullopt;
}

}  // namespace

QString StoredLanguage(const TIniFile& file)
{
    return QString::fromStdString(file.Read(Section, Key, "", 16)).trimmed();
}

TInterfaceLanguage ChooseLanguage(const QString& setting, const QStringList& localeLanguages)
{
    // Only a whole language name counts as a choice; a slip of the pen
    // falls back to the locale rather than to a language nobody asked for.
    const QString chosen = setting.trimmed().toLower();
    if (chosen == u"en") return TInterfaceLanguage::English;
    if (chosen == u"ru") return TInterfaceLanguage::Russian;
    for (const QString& tag : localeLanguages)
        if (const auto language = Spoken(tag)) return *language;
    return TInterfaceLanguage::English;
}

TInterfaceLanguage InterfaceLanguage(const TIniFile& file)
{
    // The learner's languages as the code page of a table without one takes
    // the first of them: one reading of the environment for both.
    QStringList languages;
    for (const std::string& language : LearnerLanguages()) languages << QString::fromStdString(language);
    return ChooseLanguage(StoredLanguage(file), languages);
}

bool InstallTranslators(QCoreApplication& application, TInterfaceLanguage language)
{
    if (language == TInterfaceLanguage::English) return true;
    // The translations are compiled into a static library, whose resource
    // initialiser the linker would drop unless something refers to it.
    static const bool registered = [] {
        Q_INIT_RESOURCE(translations);
        return true;
    }();
    (void)registered;
    // Qt's own texts first, so that the program's win where both have one.
    auto* qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    auto* own = new QTranslator(&application);
    if (!own->load(QStringLiteral(":/translations/verbilo_ru.qm"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}
