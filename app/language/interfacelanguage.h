#pragma once

#include <QStringList>

class QCoreApplication;
struct TIniFile;

// The languages the windows, dialogs and messages are offered in.
enum class TInterfaceLanguage { English, Russian };

// The language the learner chose in the settings file ("Language" in section
// "Window"): "en" or "ru"; empty (or anything else) leaves it to the locale.
QString StoredLanguage(const TIniFile& file);

// The interface language of this run: the one `setting` names, or else the
// first of the learner's languages (most wanted first) that the program
// speaks; English when it speaks none of them.
TInterfaceLanguage ChooseLanguage(const QString& setting, const QStringList& localeLanguages);

// The one decision for the running program, from its settings file and the
// learner's locale.
TInterfaceLanguage InterfaceLanguage(const TIniFile& file);

// Makes `application` speak `language`: the program's own translation and
// Qt's (its file dialog and standard buttons). English needs neither.
// Returns false when the program's translation could not be loaded.
bool InstallTranslators(QCoreApplication& application, TInterfaceLanguage language);
