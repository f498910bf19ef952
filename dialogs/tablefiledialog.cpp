#include "dialogs/tablefiledialog.h"

#include <QFileInfo>
#include <QMessageBox>

TTableFileDialog::TTableFileDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

bool TTableFileDialog::IsReadOnly(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists() || info.isDir()) return false;
    // The mode bits, not this user's rights, which for root cover every file.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

void TTableFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && IsReadOnly(files.first())) {
        QMessageBox::warning(this, windowTitle(),
                             tr("%1\nThis file is read-only: Verbilo could not keep your answers in it.\n"
                                "Choose another file, or make this one writable first.")
                                 .arg(QFileInfo(files.first()).fileName()));
        return;
    }
    QFileDialog::accept();
}
