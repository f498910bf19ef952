// The question-and-answer cycle of the drill window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <vector>

#include "app/drillwindow/nearlyrighthint.h"
#include "app/drillwindow/verbilodlg.h"
#include "app/drillwindow/verbilostatic.h"
#include "database/dbfile.h"
#include "matching/verbilocombobox.h"
#include "options/keys.h"
#include "resources/controlids.h"

namespace {
// The status symbols: judged right, right so far while the question is open,
// wrong.
const QChar JudgedRight(0x2714);
const QChar RightSoFar(0x2713);
const QChar Wrong(0x2718);
}  // namespace

void TVerbiloDlg::NextQuestion()
{
    if (Answering) return;
    // Words another program has added since the table was opened join the
    // drill at once, and a table it has saved anew or packed is drilled as
    // it now is. A table that has asked nothing yet was opened just now.
    // So are the word editor's changes.
    if (Reopened || TableEdited || (Database->Current() != UINT32_MAX && Database->ChangedSinceOpen())) {
        TableEdited = false;
        ReopenChangedTable();
        return;
    }
    // The walk may find that another program has changed the table so that
    // nothing is due any more; that ends the game as well.
    if (Database->DueCount() > 0) Database->NextEntry();
    if (Database->DueCount() == 0) {
        QMessageBox box(QMessageBox::Warning, tr("Finish"), tr("You won!\nCongratulations!"), QMessageBox::Ok,
                        this);
        box.exec();
        close();
        return;
    }
    AskQuestion();
}

void TVerbiloDlg::AskQuestion()
{
    for (QPushButton* button : RowButtons) button->setEnabled(true);
    Drill.StartQuestion(Database->Translations());
    for (unsigned k = 0; k < RowCount; ++k) {
        const bool active = Drill.Boxes()[k].Active;
        Boxes[k]->Reset(active);
        RowButtons[k]->setVisible(active);
    }
    Typed.Clear(Edits());

    std::vector<char> text(Database->QuestionSize() + 1, '\0');
    unsigned wordStart = 0;
    unsigned wordLength = 0;
    unsigned transcriptLength = 0;
    Database->BuildQuestion(text.data(), wordStart, wordLength, transcriptLength);
    Display->SetText(std::string(text.data(), strnlen(text.data(), text.size())), wordStart, wordLength,
                     transcriptLength);
    CountField->setText(tr("Count:%1").arg(Database->Count()));
    // What the verdict may change, for Undo Answer; the status bar as it
    // now stands among it.
    Undo.Ask(Drill, *Database);
    StatusBefore.clear();
    for (const QLabel* field : {RightField, TotalField, RateField, CountField, AnswerField, OrderField})
        StatusBefore << field->text();
    SetAnswering(1);
    UpdateUndoItem();
    UpdateEditThisWordItem();
    QuestionAskedAloud();
}

void TVerbiloDlg::SetAnswering(int a)
{
    // Box 0 is hidden when its translation is empty; the first visible box
    // takes the focus then, so that typing goes somewhere the user sees.
    TVerbiloComboBox* first = nullptr;
    for (TVerbiloComboBox* box : Boxes)
        if (box->Active) {
            first = box;
            break;
        }
    if (first) {
        first->setFocus();
        first->lineEdit()->deselect();
        first->lineEdit()->setCursorPosition(0);
    }
    ReadyButton->setDefault(false);
    RefuseButton->setDefault(false);
    ContinueButton->setDefault(true);
    ReadyButton->setEnabled(a);
    RefuseButton->setEnabled(a);
    ContinueButton->setEnabled(!a);
    if (!first) (a ? ReadyButton : ContinueButton)->setFocus();
    Answering = a;
}

TDrillRules TVerbiloDlg::Rules() const
{
    const TKeys& keys = EntryKeys();
    return {keys.TestInterlace != 0, keys.TestAnswersOrder != 0};
}

std::vector<std::string> TVerbiloDlg::TypedTexts() const
{
    std::vector<std::string> typed;
    typed.reserve(Boxes.size());
    for (const TVerbiloComboBox* box : Boxes) typed.push_back(box->TextBytes());
    return typed;
}

void TVerbiloDlg::ShowRevealed(const TVerdict& verdict)
{
    const std::vector<QString> typed = ShownTexts();
    for (const unsigned k : verdict.Revealed)
        Boxes[k]->Reveal(Drill.Translations()[k], Drill.Boxes()[k].Look == TBoxLook::Right);
    NoteJudged(verdict.Revealed, typed);
}

void TVerbiloDlg::CmReady()
{
    if (!Answering) return;
    const TVerdict verdict = Drill.Ready(TypedTexts(), Rules());
    if (verdict.Kind == TVerdict::TKind::NearlyRight) {
        // A nearly right answer is a hint, never a verdict: the question
        // stays open for the learner to correct the first such box.
        if (verdict.Focus >= 0) Boxes[static_cast<unsigned>(verdict.Focus)]->OfferCorrection();
        ShowNearlyRightHint(QApplication::focusWidget());
        return;
    }
    ShowRevealed(verdict);
    FinishQuestion();
}

void TVerbiloDlg::CmRefuse()
{
    if (!Answering) return;
    const std::vector<QString> typed = ShownTexts();
    const TVerdict verdict = Drill.Refuse();
    for (const unsigned k : verdict.Revealed) Boxes[k]->ShowAnswer(Drill.Translations()[k]);
    NoteJudged(verdict.Revealed, typed);
    FinishQuestion();
}

void TVerbiloDlg::CheckRow(unsigned id)
{
    if (!Answering) return;
    unsigned r = RowCount;
    if (id == Ids::CheckFocusedRow) {
        // The row whose edit field holds the focus; any other focus (a
        // button, say) names no row.
        const QWidget* focus = QApplication::focusWidget();
        for (unsigned k = 0; k < RowCount; ++k)
            if (focus && (focus == Boxes[k] || focus->parentWidget() == Boxes[k])) r = k;
    } else {
        r = id - Ids::RowButton;
    }
    if (r >= RowCount) return;

    const TVerdict verdict = Drill.CheckRow(r, Boxes[r]->TextBytes(), Rules());
    switch (verdict.Kind) {
    case TVerdict::TKind::Ignored: return;
    case TVerdict::TKind::NearlyRight:
        if (verdict.Focus >= 0) Boxes[static_cast<unsigned>(verdict.Focus)]->OfferCorrection();
        ShowNearlyRightHint(Boxes[r]);
        return;
    case TVerdict::TKind::Open:
    case TVerdict::TKind::Judged: break;
    }
    // The answer belongs to another row: that row is judged, this box keeps
    // its text and stays open.
    if (verdict.ListCleared >= 0) Boxes[static_cast<unsigned>(verdict.ListCleared)]->CmClearList();
    ShowRevealed(verdict);
    for (unsigned k = 0; k < RowCount; ++k)
        if (Drill.Boxes()[k].Done) RowButtons[k]->setEnabled(false);
    if (verdict.Kind == TVerdict::TKind::Open) {
        Boxes[static_cast<unsigned>(verdict.Focus)]->setFocus();
        ShowStatus(0);
        return;
    }
    FinishQuestion();
}

void TVerbiloDlg::CmUndo()
{
    if (Answering || !Undo.Available()) return;
    const int restored = Undo.Restore(Drill, *Database);
    if (restored == TDBFile::ChangedElsewhere)
        Host.ShowProblem(QT_TRANSLATE_NOOP("TDBFile", "The answer cannot be taken back:\r\n"
                                                      "another program has changed the database file."));
    if (restored != 1) {
        UpdateUndoItem();
        return;
    }
    // The same question again, as it was asked, under the status bar as it
    // stood then.
    const QStringList status = StatusBefore;
    const QList<QLabel*> fields{RightField, TotalField, RateField, CountField, AnswerField, OrderField};
    for (qsizetype i = 0; i < fields.size() && i < status.size(); ++i) fields[i]->setText(status[i]);
    AskQuestion();
    FollowStatistics();
    FollowAnswer();
}

void TVerbiloDlg::UpdateUndoItem()
{
    if (UndoItem) UndoItem->setEnabled(Undo.Available() && !Answering && !Locked);
}

void TVerbiloDlg::ReopenChangedTable()
{
    const std::uint32_t total = Drill.Total;
    const std::uint32_t right = Drill.Right;
    RebuildWindow();
    Drill.Total = total;
    Drill.Right = right;
}

void TVerbiloDlg::FinishQuestion()
{
    HideNearlyRightHint();
    const int written = Database->WriteBack(Drill.AnswerRight);
    const bool changed = written == TDBFile::ChangedElsewhere;
    Undo.Judged(written);
    for (unsigned k = 0; k < RowCount; ++k)
        if (Boxes[k]->Active) RowButtons[k]->setEnabled(false);
    SetAnswering(0);
    ShowStatus(1);
    Typed.Show();
    UpdateUndoItem();
    UpdateEditThisWordItem();
    FollowStatistics();
    FollowAnswer();
    if (changed) {
        // The asked entry no longer stands where it was read: the answer
        // goes to it in the table as it now is (or the learner hears, over
        // the verdict, that it could not), at once, so that nothing waits
        // on Continue. The verdict stays on show over the old rows until then.
        Reopened = std::make_unique<TDBFile>(Options, Host);
        Reopened->WriteJudged(Database->Judged());
    }
}

void TVerbiloDlg::ShowStatus(int final)
{
    ShowCounters();
    CountField->setText(tr("Count:%1").arg(Database->Count()));
    const QChar right = final ? JudgedRight : RightSoFar;
    AnswerField->setText(tr("Answer:%1").arg(Drill.AnswerRight ? right : Wrong));
    OrderField->setText(tr("Order:%1").arg(Drill.OrderKept ? right : Wrong));
    // The symbols in words, for a screen reader.
    const QString rightWord = final ? tr("right") : tr("right so far");
    AnswerField->setAccessibleName(tr("Answer: %1").arg(Drill.AnswerRight ? rightWord : tr("wrong")));
    OrderField->setAccessibleName(tr("Order: %1").arg(Drill.OrderKept ? rightWord : tr("wrong")));
}

void TVerbiloDlg::ShowCounters()
{
    RightField->setText(tr("Right:%1").arg(Drill.Right));
    TotalField->setText(tr("Total:%1").arg(Drill.Total));
    RateField->setText(tr("Rate:%1%").arg(Drill.Rate()));
}

void TVerbiloDlg::EvCommand(unsigned id)
{
    if (Locked) return;
    switch (id) {
    case Ids::Ready: CmReady(); break;
    case Ids::Refuse: CmRefuse(); break;
    case Ids::UndoAnswer: CmUndo(); break;
    case Ids::Ok:
    case Ids::Continue: NextQuestion(); break;
    default: break;
    }
    if (id >= Ids::CheckFocusedRow && id <= RowCount + Ids::CheckFocusedRow) CheckRow(id);
}
