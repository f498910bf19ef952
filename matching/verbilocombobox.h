#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TAnswerBoxHost;

// Answer boxes created since the drill window last rebuilt its rows; each
// box takes its place (and its row) from it.
extern unsigned BoxesCreated;

// One answer box: an edit field with a sorted drop-down list. The function
// keys search the answer list of the open table for strings that fit the
// typed text; which keys work depends on the current entry's COUNT. The box
// shows what the drill window tells it; the judging is the drill's own.
class TVerbiloComboBox : public QComboBox {
    Q_OBJECT
public:
    // (answer-list string, typed text, length or mode) -> 1 for a match.
    using TMatcher = std::function<int(const char*, const char*, int)>;
    // Makes the matcher of one search from the typed text, for matchers
    // that read it once rather than once per answer.
    using TMatcherMaker = std::function<TMatcher(const char*)>;

    TVerbiloComboBox(QWidget* parent, int id, TAnswerBoxHost& host);

    // Once the box has its place: the edit rectangle and the text limit.
    void SetupWindow();
    // The box has a new size or place: its edit rectangle follows.
    void PlaceChanged();

    // The user changed the text: a search result is thrown away, the typed
    // text and the caret stay.
    void CbnEditChange();

    void CmStartingWord();
    void CmContiguousWord();
    void CmToggleList();
    void CmStartingChars();
    void CmContiguousChars();
    void CmInterlacingChars();
    void CmInterlacingPhrases();
    void CmWildcardMatches();
    void CmNextItem();
    void CmClearList();

    void Search(const TMatcher& matcher, int length, bool dropDown);
    void Search(const TMatcherMaker& makeMatcher, int length, bool dropDown);

    // What the box shows of a question. Reset: empty, in the normal font,
    // without a search result, or hidden for an empty translation.
    void Reset(bool active);
    // The stored translation in bold: the question was given up.
    void ShowAnswer(const std::string& translation);
    // The stored translation as judged: normal weight when right, bold when
    // wrong; the search list is emptied.
    void Reveal(const std::string& translation, bool right);
    // A nearly right text: the box takes the focus with its whole text
    // selected, so that the learner corrects it.
    void OfferCorrection();

    // The typed text in the table's bytes, at most BufferSize - 1 of them.
    std::string TextBytes() const;
    void SetTextBytes(const std::string& bytes);
    // Whether the drop-down list is open.
    bool ListShown() const;

    int Index;
    unsigned Row;
    QRect EditRect;
    std::string Buffer;
    std::uint32_t BufferSize;
    int ListFilled = 0;
    int Active = 0;
    // A search shows at most this many answers; a last line tells how many
    // more there are.
    static constexpr int ListCap = 1000;
    // The items of the list that are answers, before that line.
    int ChoosableCount() const;

protected:
    // The box keeps the focus for its edit field and hands keys on to it,
    // so the box keys are taken here as well as in the field itself.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the command of a box key (IsBoxKey).
    void RunKeyCommand(int key);
    // F4 and Down with no search result: the F5 search when it works, else
    // the F2 search.
    void FillByDefault();
    // The box keys of a key event; true when the event was one.
    bool TakeBoxKey(QEvent* event, bool windowKeysFirst);
    static bool IsBoxKey(int key, Qt::KeyboardModifiers modifiers);
    // The keys that change the typed text or move its caret.
    static bool IsEditingKey(int key);
    void ShowTranslation(const std::string& translation, const QFont& font);
    void SelectItem(int item);
    TMatcher StartingWordMatcher() const;
    TMatcher StartingCharsMatcher() const;
    TMatcherMaker InterlacingMatcher() const;
    QString ToText(std::string_view bytes) const;

    TAnswerBoxHost& Host;
};
