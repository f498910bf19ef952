// The drill window's Speak command: the asked word, and after the verdict
// its stored translations, through the desktop's speech service.

#include <QAction>
#include <QStatusBar>
#include <algorithm>

#include "app/drillwindow/firstpaint.h"
#include "app/drillwindow/verbilodlg.h"
#include "app/speech/speechservice.h"
#include "database/dbfile.h"

namespace {

// How long a word about the speech service stays in the status bar.
constexpr int NoticeMilliseconds = 6000;

QString InstallHint()
{
    return TVerbiloDlg::tr(
        "To hear words, install a voice: sudo apt-get install speech-dispatcher espeak-ng");
}

}  // namespace

void TVerbiloDlg::BuildSpeech()
{
    SpeechSettings = ReadSpeechSettings(Options.IniFile);
    Speech = new TSpeechService(this);
    SpeakItem->setEnabled(false);
    SpeakItem->setToolTip(tr("The speech service is being reached."));
    connect(Speech, &TSpeechService::Connected, this, [this] {
        SpeakItem->setEnabled(true);
        SpeakItem->setToolTip(tr("Speaks the word; after the verdict, its translations too."));
        if (SpeechSettings.Auto && Answering) SpeakQuestion(false);
    });
    connect(Speech, &TSpeechService::Unavailable, this, [this](const QString& reason) {
        SpeakItem->setToolTip(reason + QLatin1Char('\n') + InstallHint());
    });
    connect(Speech, &TSpeechService::VoiceMissing, this, [this](const QString& language) {
        if (std::find(ToldMissing.begin(), ToldMissing.end(), language) != ToldMissing.end()) return;
        ToldMissing.push_back(language);
        statusBar()->showMessage(tr("No voice speaks %1.").arg(language), NoticeMilliseconds);
    });
    // The service may have to be started: that waits until the first
    // question is on the screen, and never holds up the window.
    AfterFirstPaint(this, [this] { Speech->Connect(); });
}

void TVerbiloDlg::CmSpeak()
{
    if (Speech && Speech->IsReady()) SpeakQuestion(!Answering);
}

void TVerbiloDlg::SpeakQuestion(bool judged)
{
    if (!Database || !Database->IsOpen()) return;
    const TCodePage& page = Host.CodePage();
    std::vector<std::string> translations;
    for (const std::string& translation : Database->Translations())
        translations.push_back(page.ToUtf8(translation));
    Speech->Speak(
        SpokenQuestion(page.ToUtf8(Database->Word()), translations, judged, SpeechSettings, page.Number()));
}

void TVerbiloDlg::QuestionAskedAloud()
{
    if (!Speech) return;
    // A new question silences the last one.
    if (SpeechSettings.Auto && Speech->IsReady())
        SpeakQuestion(false);
    else
        Speech->Stop();
}
