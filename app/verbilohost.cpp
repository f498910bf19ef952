#include "app/verbilohost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>

#include "app/fonts.h"
#include "app/runoptions.h"
#include "options/options.h"
#include "platform/profile.h"

TVerbiloHost::TVerbiloHost(TOptions& options) : Options(options) {}

void TVerbiloHost::ShowProblem(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Database Problem"),
                    QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    QMessageBox::Ok);
    box.exec();
}

bool TVerbiloHost::ShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

unsigned TVerbiloHost::BoldTextWidth(const std::string& text)
{
    const auto known = Widths.find(text);
    if (known != Widths.end()) return known->second;
    const QFontMetrics metrics(BoldFont());
    const int width = metrics.horizontalAdvance(QString::fromStdString(Page.ToUtf8(text)));
    const unsigned result = width > 0 ? static_cast<unsigned>(width) : 0;
    Widths.emplace(text, result);
    return result;
}

int TVerbiloHost::RunOptionsDialog(TOptions& options) { return RunOptions(nullptr, options); }

void TVerbiloHost::BeginWait()
{
    // The scan of a table starts here, after its header has been read: the
    // moment to settle how its bytes are shown.
    ChooseCodePage();
    if (WaitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TVerbiloHost::EndWait()
{
    if (WaitDepth > 0 && --WaitDepth == 0) QApplication::restoreOverrideCursor();
}

void TVerbiloHost::ChooseCodePage()
{
    const std::string setting = GetProfileString(Options.IniFile.FileName.Text, "Database",
                                                 "Code Page", "", SettingTextLength + 1);
    const std::string language = QLocale::system().name().left(2).toStdString();
    const unsigned number = ::ChooseCodePage(setting, ReadLanguageDriver(Options.DatabaseFile.Text), language);
    if (number != Page.Number()) {
        Page = TCodePage(number);
        Widths.clear();
    }
}
