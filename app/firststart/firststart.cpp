#include "app/firststart/firststart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app/editor/newtabledialog.h"
#include "app/editor/wordeditor.h"
#include "dialogs/verbilooptions.h"
#include "options/relativepath.h"

namespace {

constexpr const char* SampleName = "verbilo/sample.dbf";

// The example schedule of the help: a word comes back after a day, then
// after 3, 7, 14 and 30 days, and is learned after 6 right answers.
constexpr unsigned ExampleMaximumCount = 6;
constexpr TAge ExampleAges[] = {{1, 1}, {2, 3}, {3, 7}, {4, 14}, {5, 30}};

QString Local(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

std::string TFirstStart::SampleCopyPath()
{
    return Bytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                 QLatin1String(SampleName));
}

std::string TFirstStart::BundledSample()
{
    // The installed program's own share folder first, then the system's
    // data folders; never the copy itself.
    QStringList candidates{QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                           QLatin1String(SampleName)};
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (!folders.isEmpty()) folders.removeFirst();
    for (const QString& folder : folders) candidates << folder + QLatin1Char('/') + QLatin1String(SampleName);
    const QString copy = QFileInfo(Local(SampleCopyPath())).absoluteFilePath();
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.absoluteFilePath() != copy) return Bytes(info.absoluteFilePath());
    }
    return {};
}

void TFirstStart::Offer(TVerbiloOptions& dialog)
{
    // A sample that already sits in the data folder (an earlier start, a
    // per-user install) is offered as it is.
    if (HasSample()) {
        OfferedText = SettingPathText(SampleCopyPath(), std::nullopt, HomeFolder());
        if (OfferedText.size() <= SettingTextLength)
            dialog.DatabaseFileOption.Value = character(OfferedText.c_str());
        else
            OfferedText.clear();
    }
    dialog.MaximumCountOption.Value = ExampleMaximumCount;
    dialog.AgesOption.assign(std::begin(ExampleAges), std::end(ExampleAges));
}

void TFirstStart::Accepted(const TOptions& options) const
{
    if (OfferedText.empty() || options.DatabaseFile.Text != OfferedText) return;
    const QString copy = Local(SampleCopyPath());
    if (QFileInfo::exists(copy)) return;
    const std::string sample = BundledSample();
    if (sample.empty()) return;
    QDir().mkpath(QFileInfo(copy).absolutePath());
    if (!QFile::copy(Local(sample), copy)) return;
    // Installed files are read-only; the copy takes the learner's answers.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

bool TFirstStart::HasSample()
{
    return QFileInfo::exists(Local(SampleCopyPath())) || !BundledSample().empty();
}

TFirstStart::TChoice TFirstStart::OfferNewTable(const TIniFile& settings)
{
    QMessageBox choice(QMessageBox::Question, QStringLiteral("Verbilo"),
                       QCoreApplication::translate(
                           "TFirstStart", "Welcome to Verbilo.\n"
                                          "Drill the sample table of English words, or make a new table "
                                          "and type your own words into it?"));
    QPushButton* sample = choice.addButton(QCoreApplication::translate("TFirstStart", "&Sample Table"),
                                           QMessageBox::AcceptRole);
    QPushButton* table = choice.addButton(QCoreApplication::translate("TFirstStart", "&New Table..."),
                                          QMessageBox::ActionRole);
    // Escape and the window's close button give up the first start, as the
    // Options dialog's Cancel does.
    choice.setEscapeButton(choice.addButton(QMessageBox::Cancel));
    choice.setDefaultButton(sample);
    choice.exec();
    if (choice.clickedButton() == sample) return {};
    if (choice.clickedButton() != table) return {true, {}};
    const QString folder = QFileInfo(Local(SampleCopyPath())).absolutePath();
    QDir().mkpath(folder);
    const QString path = MakeNewTable(folder, nullptr);
    if (path.isEmpty()) return {true, {}};
    // The words go in before the drill can ask any.
    TWordEditor editor(settings, Bytes(path), nullptr);
    if (editor.IsOpen()) {
        editor.setWindowModality(Qt::ApplicationModal);
        editor.show();
        while (editor.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return {false, Bytes(path)};
}

void TFirstStart::OfferTable(TVerbiloOptions& dialog, const std::string& table)
{
    OfferedText.clear();
    if (table.size() <= SettingTextLength) dialog.DatabaseFileOption.Value = character(table.c_str());
}
