#pragma once

#include <string>
#include <vector>

// The learner's language as two letters ("ru", "pl"), "" when the
// environment names none: the first language of LANGUAGE, else the locale
// of LC_ALL, LC_MESSAGES or LANG, the first of them that is set. These are
// the variables, in this order, by which a desktop says which language its
// messages are in; the program and verbilo-db both read it here, so that
// they take the same code page for a table that names none.
std::string LearnerLanguage();

// Every language the learner reads, most wanted first, by the same rules:
// each of LANGUAGE (under a real locale), then the locale's own. The first
// is LearnerLanguage(); the interface speaks the first of them it can.
std::vector<std::string> LearnerLanguages();
