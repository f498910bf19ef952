#pragma once

#include <string>

// The learner's language as two letters ("ru", "pl"), "" when the
// environment names none: the first language of LANGUAGE, else the locale
// of LC_ALL, LC_MESSAGES or LANG, the first of them that is set. These are
// the variables, in this order, by which a desktop says which language its
// messages are in; the program and verbilo-db both read it here, so that
// they take the same code page for a table that names none.
std::string LearnerLanguage();
