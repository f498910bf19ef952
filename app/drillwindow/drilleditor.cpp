// The drill window's word editor commands: the editor beside the drill, the
// entry just asked opened in it, a new table, and the drill following what
// the editor writes.

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <sys/stat.h>

#include "app/drillwindow/verbilodlg.h"
#include "app/editor/newtabledialog.h"
#include "app/editor/wordeditor.h"
#include "app/look/placement.h"
#include "database/dbfile.h"
#include "options/inifile.h"
#include "options/options.h"

namespace {

bool SameFile(int a, int b)
{
    struct stat first {
    }, second{};
    return a != -1 && b != -1 && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

void TVerbiloDlg::CmWordEditor()
{
    const std::string name = Options.DatabaseFile.Text;
    if (Editor && Editor->FileName() != name) {
        Editor->close();
        Editor->deleteLater();
        Editor = nullptr;
    }
    if (!Editor) {
        auto* editor = new TWordEditor(Options.IniFile, name, this);
        if (!editor->IsOpen()) {
            delete editor;
            return;
        }
        Editor = editor;
        Editor->Written = [this](std::uint32_t record, const std::vector<char>& bytes) {
            const bool drilled = Database && SameFile(Database->File(), Editor->Records().File().File());
            // An answer to the entry on show goes to it as it now stands;
            // the question itself stays as it was asked.
            if (drilled) Database->FollowEdit(record, bytes);
            // The next question is drawn from the table as it now is; a new
            // table is drilled from its first entry on.
            if (drilled || Editor->FileName() == Options.DatabaseFile.Text) TableEdited = true;
        };
        PlaceBeside(Editor, this);
    }
    Editor->show();
    Editor->raise();
    Editor->activateWindow();
}

void TVerbiloDlg::CmEditThisWord()
{
    if (Answering || !Database || Database->Current() == UINT32_MAX) return;
    const std::uint32_t record = Database->Current();
    CmWordEditor();
    if (Editor && SameFile(Database->File(), Editor->Records().File().File())) Editor->ShowRecord(record);
}

void TVerbiloDlg::UpdateEditThisWordItem()
{
    if (EditThisWordItem)
        EditThisWordItem->setEnabled(!Answering && Database && Database->Current() != UINT32_MAX);
}

void TVerbiloDlg::FollowAnswer()
{
    if (Editor && Database && SameFile(Database->File(), Editor->Records().File().File()))
        Editor->RecordAnswered(Database->Current());
}

void TVerbiloDlg::CmNewTable()
{
    const QString folder =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(Options.DatabasePath()))).absolutePath();
    const QString path = MakeNewTable(folder, this);
    if (path.isEmpty()) return;
    const std::string name = QFile::encodeName(path).toStdString();
    if (name.size() > SettingTextLength) {
        QMessageBox::warning(
            this, tr("New Table"),
            tr("The table was made, but its name is too long for the settings:\n%1").arg(path));
        return;
    }
    {
        // One save of the settings file for both keys.
        TIniFileSave save(Options.IniFile);
        Options.DatabaseFile.Text = name;
        Options.DatabaseFileEntry.Write();
        // The new table's .cpg names its code page, and a setting would
        // overrule it.
        if (!Options.CodePage.Text.empty()) {
            Options.CodePage.Text.clear();
            Options.CodePageEntry.Write();
        }
    }
    CmWordEditor();
}
