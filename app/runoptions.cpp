#include "app/runoptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include "app/look/fonts.h"
#include "app/look/themecolours.h"
#include "app/help/help.h"
#include "app/firststart/firststart.h"
#include "dialogs/verbilooptions.h"
#include "options/inifile.h"
#include "platform/profile.h"

TDialogServices DialogServices() { return {NormalFont(), ProgramColours().Dialog, ShowHelp}; }

int RunOptions(QWidget* parent, TOptions& options)
{
    const unsigned failedBefore = options.IniFile.FailedWrites;
    int result = 0;
    TFirstStart firstStart;
    const bool first = !FileExists(options.IniFile.FileName.Text);
    {
        // The installed program's first start offers the sample beside a
        // new table of the learner's own, when the program starts (never
        // from the window's Options command).
        // A table named on the command line is a choice already made.
        const bool offer = first && options.DatabaseFile.empty();
        TFirstStart::TChoice choice;
        if (offer && !parent && TFirstStart::HasSample()) choice = firstStart.OfferNewTable(options.IniFile);
        if (choice.Cancelled) return 2;
        // Everything OK writes is one save of the file, so that it is never
        // left with some of the new settings beside the old ones.
        TIniFileSave save(options.IniFile);
        {
            // The dialog object goes before the caller reads the settings
            // again: destroying it commits and writes what OK accepted.
            TVerbiloOptions dialog(parent, options, DialogServices());
            if (offer) firstStart.Offer(dialog);
            if (!choice.Table.empty()) firstStart.OfferTable(dialog, choice.Table);
            result = dialog.Execute();
        }
        if (first && result == IDOK) firstStart.Accepted(options);
    }
    // One message for the whole save, however many keys failed; the new
    // settings hold for this run all the same.
    if (options.IniFile.FailedWrites != failedBefore) ShowSaveProblem(parent, options.IniFile);
    return result;
}

void ShowSaveProblem(QWidget* parent, const TIniFile& file)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("TVerbiloDlg", "Verbilo"),
                    QCoreApplication::translate("TVerbiloDlg", "Cannot save the settings in %1")
                        .arg(QFile::decodeName(QByteArray::fromStdString(file.FileName.Text))),
                    QMessageBox::Ok, parent);
    box.exec();
}
