#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/drillwindow/typedanswers.h"
#include "app/drillwindow/verbilohost.h"
#include "app/look/zoom.h"
#include "drill/answerundo.h"
#include "drill/drill.h"
#include "drill/spokenquestion.h"
#include "matching/answerboxhost.h"
#include "options/options.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QLineEdit;
class QPushButton;
class TDBFile;
class TSpeechService;
class TSingleDrill;
class TStatisticsWindow;
class TWordEditor;
class TVerbiloComboBox;
class TVerbiloStatic;
struct TIniFile;
struct TKeys;

// The drill window: the question display, one answer row per translation
// field (box and "?" button), Ready, Refuse and Continue, and the status
// bar. It owns the option set, the open word table and the drill, whose
// verdicts it shows and writes back.
class TVerbiloDlg : public QMainWindow, public TAnswerBoxHost, public TZoomedWindow {
    Q_OBJECT
public:
    // Reads the settings and opens the table; throws when no table opens.
    // `table`, when given, is drilled in place of the settings' "File Name"
    // (an absolute path). `clock` gives today's date (for the due test and
    // the written dates) and the seconds that seed the walk; tests give
    // their own.
    explicit TVerbiloDlg(const TIniFile& iniFile, const std::string& table = std::string(),
                         TDBClock clock = {});
    ~TVerbiloDlg() override;

    // Once the window exists: fonts, size, place and the first question.
    void SetupWindow();
    // Makes this the one drill of its table on this machine; false when
    // another process drills it (and has been asked to the front). A window
    // that has claimed its table claims each table it moves over to.
    bool ClaimTable();
    void BuildRows();
    void DestroyRows();
    void PlaceWindow();
    // The fonts have a new size: the window takes them and lays itself out
    // anew, its question and answers kept.
    void ZoomChanged() override;

    void CmAbout();
    void CmOptions();
    // Destroys the rows and the table and builds them again over the table
    // opened anew (Reopened when that is open already, else through the
    // open loop), then asks the next question.
    void RebuildWindow();
    void CmLock();
    void CmHelp();
    // Opens the statistics window beside the drill, or brings it forward.
    void CmStatistics();
    // The statistics window, while open, shows the table and the run as
    // they are now: after every answer.
    void FollowStatistics();
    // The word editor, while open, shows the judged entry's new COUNT and
    // LASTCHANGE.
    void FollowAnswer();
    TStatisticsWindow* StatisticsWindow() const { return Statistics; }
    // Speaks the asked word, and once it is judged its translations too.
    void CmSpeak();
    QAction* SpeakAction() const { return SpeakItem; }
    TSpeechService* SpeechService() const { return Speech; }
    // Opens the word editor beside the drill over the drilled table, or
    // brings it forward.
    void CmWordEditor();
    // After a verdict: the editor on the entry just asked.
    void CmEditThisWord();
    // Makes an empty table, makes it the "File Name" and opens the editor
    // on it; the drill moves over to it once it holds an entry.
    void CmNewTable();
    TWordEditor* WordEditor() const { return Editor; }

    // The drill cycle.
    void NextQuestion();
    // Asks the current entry: empty boxes, the counters' state noted for
    // Undo Answer.
    void AskQuestion();
    // Takes back the verdict on show (Ctrl+Z after the verdict): the entry's
    // bytes in the table, the counters and the status bar as they were, the
    // same question open again.
    void CmUndo();
    QAction* UndoAction() const { return UndoItem; }
    void CmReady();
    void CmRefuse();
    void CheckRow(unsigned id);
    void SetAnswering(int a);
    void ShowStatus(int final);
    // Right, Total and Rate as the judging record holds them.
    void ShowCounters();
    // The question is judged: the entry goes back to the table, the rows and
    // Ready and Refuse close, and the status shows the verdict.
    void FinishQuestion();
    // Another program has changed the table while the program had it open:
    // the window moves over to the table as it now is, the session's
    // counters kept, and asks its next question.
    void ReopenChangedTable();
    // Every command of the buttons and window keys passes here; a locked
    // window drops them all.
    void EvCommand(unsigned id);

    bool IdleAction(unsigned idleCount);
    // Whether the window has been painted once: work that can wait for the
    // learner to see the question attaches to FirstPainted, and what comes
    // later than that sees this true.
    bool FirstPaintDone() const { return Painted; }

signals:
    // Once, after the first paint of the window has been drawn
    // (AfterFirstPaint): the moment for work the first question does not
    // need (the answer list, the removal of its duplicates, anything else
    // that can wait).
    void FirstPainted();

public:
    // What the answer boxes ask of the window.
    const TKeys& EntryKeys() const override;
    const TCodePage& CodePage() const override { return Host.CodePage(); }
    const TTextForm& TextForm() const override { return Host.TextForm(); }
    const TAnswerList& Answers() override;
    bool AnswersMayRepeat() const override { return DedupDone == 0; }
    bool IsLocked() const override { return Locked != 0; }
    const QFont& BoxFont(bool bold) const override;
    QMenu* SystemMenu() const { return Menu; }
    QAction* LockAction() const { return LockItem; }

    int Answering = 0;
    int Locked = 0;
    int DedupDone = 0;
    TOptions Options;
    // The question asked now, its verdicts and the counters since the rows
    // were built.
    TDrill Drill;
    TVerbiloHost Host;
    // The one clock of the drill: every table the window opens reads it.
    TDBClock Clock;
    std::unique_ptr<TDBFile> Database;
    // The table opened again after an answer found it changed by another
    // program; the window moves over to it at the next question.
    std::unique_ptr<TDBFile> Reopened;
    std::vector<QPushButton*> RowButtons;
    QPushButton* ReadyButton;
    QPushButton* RefuseButton;
    QPushButton* ContinueButton;
    TVerbiloStatic* Display;
    std::vector<TVerbiloComboBox*> Boxes;
    std::uint32_t RowCount = 0;
    QLabel* RightField;
    QLabel* TotalField;
    QLabel* RateField;
    QLabel* CountField;
    QLabel* AnswerField;
    QLabel* OrderField;
    // "CAPS" while Caps Lock is on.
    QLabel* CapsField;
    // What was typed in the boxes judged wrong, under the rows.
    TTypedAnswers Typed;

protected:
    // The desktop changed its colours while the program runs: the window
    // takes the program's colours over the new ones.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    // The keys of the window and its menu, the same in the Latin and the
    // Russian layout: the command of a key, or 0. In an open list, plain
    // Enter belongs to the list. `slashKey` is the key code of the key of
    // "/" and "?" (0: unknown).
    static unsigned KeyCommand(const QKeyEvent* key, bool inList, unsigned slashKey);
    void RunCommand(unsigned command);
    bool TakeWindowKey(QObject* watched, QEvent* event);
    void LayOut();
    // The pixels the Ready, Refuse and Continue buttons need beyond their
    // place to show their texts whole (a translation may be longer than
    // the English), 0 when the texts fit.
    int ButtonTextOverflow() const;
    // The boxes' edit fields, row by row.
    std::vector<QLineEdit*> Edits() const;
    // The texts of the boxes as the learner reads them, before a verdict
    // replaces them.
    std::vector<QString> ShownTexts() const;
    // Rows judged just now: shown in their colour, their typed text kept.
    void NoteJudged(const std::vector<unsigned>& rows, const std::vector<QString>& typed);
    // The rules of judging as the entry's keys set them.
    TDrillRules Rules() const;
    // The typed texts of every box, in the table's bytes.
    std::vector<std::string> TypedTexts() const;
    // Shows the stored translations the verdict revealed.
    void ShowRevealed(const TVerdict& verdict);
    void SaveTopLeft();
    void Idle();
    // The Caps Lock indicator as the keyboard has it now.
    void ShowCapsLock();
    // The width the status bar's fields need in the font in force.
    int StatusWidth() const;
    int StatusFrame = 0;
    int StatusFrameHeight = 0;
    QTimer CapsClock;
    unsigned SlashKey = 0;
    // The speech service, reached once the window is on the screen, and
    // the Speak item that follows its state.
    void BuildSpeech();
    void SpeakQuestion(bool judged);
    // A new question is asked: spoken at once under "Auto", otherwise
    // whatever is still being spoken stops.
    void QuestionAskedAloud();
    TSpeechService* Speech = nullptr;
    QAction* SpeakItem = nullptr;
    TSpeechSettings SpeechSettings;
    // The languages already said to have no voice.
    std::vector<QString> ToldMissing;

    std::unique_ptr<TSingleDrill> SingleDrill;
    QMenu* Menu = nullptr;
    QAction* LockItem = nullptr;
    QAction* UndoItem = nullptr;
    TAnswerUndo Undo;
    // The status bar's texts when the question was asked.
    QStringList StatusBefore;
    // Undo Answer can be chosen only while it would do something.
    void UpdateUndoItem();
    // The figures of the statistics window; the table's only with `table`
    // (the run's time changes every second, the table only with an answer).
    void FillStatistics(bool table);
    TStatisticsWindow* Statistics = nullptr;
    // The word editor while it exists, and whether it has changed the
    // table since the drill last read it: the next question is then drawn
    // from the table as it now is.
    TWordEditor* Editor = nullptr;
    bool TableEdited = false;
    QAction* EditThisWordItem = nullptr;
    void UpdateEditThisWordItem();
    // Since the window opened: the run's time in the statistics.
    QElapsedTimer RunClock;
    QTimer StatisticsClock;
    QTimer IdleTimer;
    unsigned IdleCount = 0;
    bool Painted = false;
};

// The one drill window while it exists, for the program's entry and its
// tests; the window's own parts are handed what they need instead.
extern TVerbiloDlg* CurrentDlg;
