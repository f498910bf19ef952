#pragma once

#include <QProcessEnvironment>

namespace testsupport {

// The environment of a program under test speaks English whatever the
// developer's own locale: the program chooses its interface language from
// LC_ALL, LC_MESSAGES, LANG and LANGUAGE, and the tests read its English
// texts.
inline QProcessEnvironment EnglishLocale(QProcessEnvironment env)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(name);
    env.insert("LANG", "C.UTF-8");
    return env;
}

}  // namespace testsupport
