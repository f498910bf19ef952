#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <string>
#include <vector>

// What the program's command line asks for: verbilo [TABLE].
struct TCommandLine {
    Q_DECLARE_TR_FUNCTIONS(TCommandLine)

public:
    // The table to drill in this run, as an absolute path in the file
    // system's bytes; empty: the one the settings name ("File Name"). The
    // settings keep their own: the table becomes the "File Name" only when
    // the learner accepts the Options dialog, which shows it.
    std::string Table;
};

// Reads the program's arguments, `raw` as the system passed them (argv).
// --help and --version print to standard output and end the process with
// status 0; a command line it cannot read is told on standard error and
// ends it with status 1.
TCommandLine ReadCommandLine(QCoreApplication& application, const std::vector<std::string>& raw);

// Whether `raw` asks only for a text (--help, --version), which needs no
// window system: the program then reads its command line before it
// reaches for one, so that the text comes also without a display.
bool AsksForTextOnly(const std::vector<std::string>& raw);

// The argument of `raw` (argv without the program) that reads as `shown`:
// a file name keeps its bytes, whatever the locale's encoding makes of
// them. The first such argument, or `shown` encoded when none does.
std::string RawArgument(const QString& shown, const std::vector<std::string>& raw);
