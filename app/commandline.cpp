#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string RawArgument(const QString& shown, const std::vector<std::string>& raw)
{
    for (const std::string& argument : raw)
        if (QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size())) == shown)
            return argument;
    return QFile::encodeName(shown).toStdString();
}

bool AsksForTextOnly(const std::vector<std::string>& raw)
{
    for (const std::string& argument : raw) {
        if (argument == "--") return false;
        for (const char* text : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (argument == text) return true;
    }
    return false;
}

TCommandLine ReadCommandLine(QCoreApplication& application, const std::vector<std::string>& raw)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VERBILO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(TCommandLine::tr("Drills the words of a dBASE word table."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("TABLE"),
        TCommandLine::tr("The word table to drill in this run instead of the settings' \"File Name\"."),
        TCommandLine::tr("[TABLE]"));
    parser.process(application);

    const QStringList tables = parser.positionalArguments();
    if (tables.size() > 1) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(TCommandLine::tr("one table at most, not %1").arg(tables.size())));
        std::exit(1);
    }
    TCommandLine line;
    if (!tables.isEmpty()) {
        // The window's settings may lie in another folder than the one the
        // program was started in; the name is taken where it was typed.
        const std::filesystem::path table(RawArgument(tables.first(), raw));
        std::error_code failed;
        const std::filesystem::path absolute = std::filesystem::absolute(table, failed);
        line.Table = (failed ? table : absolute).lexically_normal().string();
    }
    return line;
}
