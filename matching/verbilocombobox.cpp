#include "matching/verbilocombobox.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QLocale>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QValidator>
#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

#include "database/answerlist.h"
#include "database/dbfile.h"
#include "matching/answerboxhost.h"
#include "matching/compare.h"
#include "options/keys.h"
#include "options/options.h"
#include "platform/codepage.h"
#include "resources/controlids.h"

unsigned BoxesCreated = 0;

namespace {

// The list is in the alphabetical order of the table's language, without
// regard to letter case, so that ё stands with е and not after я: Russian
// for a Windows-1251 table, the learner's own language for any other.
QCollator ListCollator(unsigned codePage)
{
    QCollator collator(codePage == 1251 ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Sorted by keys made once per item: a search may find every answer of a
// large table, and comparing through the collator n log n times would cost
// seconds. Items the collator holds equal keep their answer-list order.
void SortForList(QStringList& items, unsigned codePage)
{
    const QCollator collator = ListCollator(codePage);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(items.size()));
    for (const QString& item : items) keys.push_back(collator.sortKey(item));
    std::vector<qsizetype> order(static_cast<std::size_t>(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// Up to this many found strings, a search checks each new one against the
// list so far while the answer list may still hold duplicates; beyond it the
// check would cost more than the occasional duplicate line.
constexpr int DuplicateCheckLimit = 100;

// The answers that fit, as their places in the answer list and in its
// order. A search may look through millions of answers: beyond a few
// thousand the list is cut into parts, each looked through by a thread of
// its own; the matchers keep no state between calls.
std::vector<std::uint32_t> Matches(const TAnswerList& answers, const TVerbiloComboBox::TMatcher& matcher,
                                   const char* typed, int length)
{
    const std::size_t n = answers.size();
    const unsigned threads = n < 20000 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::vector<std::uint32_t>> parts(threads);
    const auto lookThrough = [&](unsigned part) {
        const std::size_t from = n * part / threads, to = n * (part + 1) / threads;
        for (std::size_t i = from; i < to; ++i)
            if (matcher(answers.c_str(i), typed, length) == 1) parts[part].push_back(std::uint32_t(i));
    };
    std::vector<std::thread> helpers;
    for (unsigned part = 1; part < threads; ++part) helpers.emplace_back(lookThrough, part);
    lookThrough(0);
    for (std::thread& helper : helpers) helper.join();
    std::vector<std::uint32_t> found = std::move(parts[0]);
    for (unsigned part = 1; part < threads; ++part)
        found.insert(found.end(), parts[part].begin(), parts[part].end());
    return found;
}

// A UTF-8 table's field holds bytes, and a character takes one to four of
// them: an edit that would not fit the field is refused whole, so that no
// character is ever cut in two.
class TByteLimit : public QValidator {
public:
    TByteLimit(QObject* parent, int bytes) : QValidator(parent), Bytes(bytes) {}
    State validate(QString& input, int&) const override
    {
        return input.toUtf8().size() <= Bytes ? Acceptable : Invalid;
    }

private:
    int Bytes;
};

}  // namespace

TVerbiloComboBox::TVerbiloComboBox(QWidget* parent, int id, TAnswerBoxHost& host)
    : QComboBox(parent), Index(id - Ids::Box), Row(BoxesCreated++), BufferSize(AnswerTextSize), Host(host)
{
    setObjectName(QStringLiteral("box%1").arg(Index));
    setEditable(true);
    // The list is the search result only: nothing typed is ever added to
    // it, and no completion of Qt's own competes with the search keys.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
    setMaxVisibleItems(10);
    // Every line of the list is one line of text: the popup is sized
    // without measuring each of its items.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
    // The edit-change notification goes through the drill window, which
    // drops it while locked; the box's own keys are not the window's.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!Host.IsLocked()) CbnEditChange();
    });
}

void TVerbiloComboBox::PlaceChanged()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    EditRect = QRect(mapToParent(field.topLeft()), field.size()).adjusted(-2, -2, 2, 2);
}

void TVerbiloComboBox::SetupWindow()
{
    PlaceChanged();
    // One character of the code page is one byte of the field, so the
    // field length in bytes is the limit in characters. In UTF-8 the bytes
    // are counted as well: no character takes fewer bytes than UTF-16 units.
    if (BufferSize > 0) lineEdit()->setMaxLength(static_cast<int>(BufferSize) - 1);
    if (BufferSize > 0 && Host.CodePage().IsUtf8() && !lineEdit()->validator())
        lineEdit()->setValidator(new TByteLimit(lineEdit(), static_cast<int>(BufferSize) - 1));
    ListFilled = 0;
}

int TVerbiloComboBox::ChoosableCount() const
{
    const int items = count();
    if (items == 0) return 0;
    return model()->flags(model()->index(items - 1, 0)).testFlag(Qt::ItemIsSelectable) ? items : items - 1;
}

bool TVerbiloComboBox::ListShown() const { return view()->isVisible(); }

QString TVerbiloComboBox::ToText(std::string_view bytes) const
{
    return QString::fromStdString(Host.CodePage().ToUtf8(bytes));
}

std::string TVerbiloComboBox::TextBytes() const
{
    std::string bytes = Host.CodePage().FromUtf8(currentText().toStdString());
    if (BufferSize > 0 && bytes.size() > BufferSize - 1) {
        std::size_t end = BufferSize - 1;
        // Never inside a UTF-8 character: back to the start of the one cut.
        if (Host.CodePage().IsUtf8())
            while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
        bytes.resize(end);
    }
    return bytes;
}

void TVerbiloComboBox::SetTextBytes(const std::string& bytes) { setEditText(ToText(bytes)); }

void TVerbiloComboBox::CbnEditChange()
{
    hidePopup();
    if (!ListFilled) return;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const bool selected = edit->hasSelectedText();
    const int start = selected ? edit->selectionStart() : edit->cursorPosition();
    const int end = selected ? edit->selectionEnd() : start;
    const bool caretAtStart = selected && edit->cursorPosition() == start;
    clear();
    edit->setText(text);
    if (!selected)
        edit->setCursorPosition(start);
    else if (caretAtStart)
        edit->setSelection(end, start - end);
    else
        edit->setSelection(start, end - start);
    ListFilled = 0;
}

void TVerbiloComboBox::Search(const TMatcher& matcher, int length, bool dropDown)
{
    Search([&matcher](const char*) { return matcher; }, length, dropDown);
}

void TVerbiloComboBox::Search(const TMatcherMaker& makeMatcher, int length, bool dropDown)
{
    CbnEditChange();
    Buffer = TextBytes();
    // Lengths count letters, as the matchers do.
    if (length == -1) length = static_cast<int>(LetterCount(Buffer.c_str(), Host.TextForm()));

    // A search before the first idle moment waits for the answers.
    const TAnswerList& answers = Host.Answers();
    const bool checkDuplicates = Host.AnswersMayRepeat();
    const TMatcher matcher = makeMatcher(Buffer.c_str());
    const std::vector<std::uint32_t> matches = Matches(answers, matcher, Buffer.c_str(), length);
    // The list holds the first ListCap of them: more than that is no list
    // to choose from, and a line says how many more there are, so that the
    // learner types on.
    QStringList found;
    std::size_t more = 0;
    for (std::size_t m = 0; m < matches.size(); ++m) {
        if (found.size() == ListCap) {
            more = matches.size() - m;
            break;
        }
        QString item = ToText(answers[matches[m]]);
        if (checkDuplicates && found.size() <= DuplicateCheckLimit &&
            found.contains(item, Qt::CaseInsensitive))
            continue;
        found.push_back(std::move(item));
    }
    SortForList(found, Host.CodePage().Number());

    // Filling the list must not count as the user's edit.
    const QString typed = lineEdit()->text();
    addItems(found);
    if (more > 0) {
        addItem(QStringLiteral("and %1 more").arg(more));
        // The line is no answer: it cannot be chosen.
        if (auto* items = qobject_cast<QStandardItemModel*>(model()))
            items->item(count() - 1)->setFlags(Qt::NoItemFlags);
    }
    if (count() == 0 || currentIndex() != -1) {
        setCurrentIndex(-1);
        lineEdit()->setText(typed);
    }

    ListFilled = count() > 0 ? 1 : 0;
    if (dropDown) showPopup();
    if (ListFilled)
        SelectItem(0);
    else if (dropDown)
        lineEdit()->selectAll();
}

void TVerbiloComboBox::SelectItem(int item)
{
    // A chosen item arrives in the edit field selected as a whole, so that
    // typing replaces it, as in every combo box the users know.
    setCurrentIndex(item);
    if (ListShown()) view()->setCurrentIndex(model()->index(item, 0));
    lineEdit()->selectAll();
}

// Every search reads the texts in the table's form: ё, ч and the like end
// no word in a Russian table whatever they are in others, and a UTF-8
// table's texts are compared letter by letter. Length or mode comes last.
TVerbiloComboBox::TMatcher TVerbiloComboBox::StartingWordMatcher() const
{
    const TTextForm& form = Host.TextForm();
    return [&form](const char* s, const char* t, int n) {
        return MatchStartingWord(s, t, static_cast<unsigned>(n), form);
    };
}

TVerbiloComboBox::TMatcher TVerbiloComboBox::StartingCharsMatcher() const
{
    const TTextForm& form = Host.TextForm();
    return [&form](const char* s, const char* t, int n) {
        return MatchStartingChars(s, t, static_cast<unsigned>(n), form);
    };
}

// The typed text is read once per search, then compared with every answer;
// the matcher only reads it, so the parts of the list may share it.
TVerbiloComboBox::TMatcherMaker TVerbiloComboBox::InterlacingMatcher() const
{
    const TTextForm& form = Host.TextForm();
    return [&form](const char* typed) -> TMatcher {
        return [&form, text = TTypedText(typed, form)](const char* s, const char*, int mode) {
            return Compare(s, text, mode, form);
        };
    };
}

void TVerbiloComboBox::CmStartingWord()
{
    if (Host.EntryKeys().StartingWord) Search(StartingWordMatcher(), -1, true);
}

void TVerbiloComboBox::CmContiguousWord()
{
    const TTextForm& form = Host.TextForm();
    if (Host.EntryKeys().ContiguousWord)
        Search([&form](const char* s, const char* t,
                       int n) { return MatchContiguousWord(s, t, static_cast<unsigned>(n), form); },
               -1, true);
}

void TVerbiloComboBox::CmStartingChars()
{
    if (Host.EntryKeys().StartingChars) Search(StartingCharsMatcher(), -1, true);
}

void TVerbiloComboBox::CmContiguousChars()
{
    const TTextForm& form = Host.TextForm();
    if (Host.EntryKeys().ContiguousChars)
        Search([&form](const char* s, const char* t, int) { return MatchContiguousChars(s, t, form); }, 0,
               true);
}

void TVerbiloComboBox::CmInterlacingChars()
{
    if (Host.EntryKeys().InterlacingChars) Search(InterlacingMatcher(), CharsMode, true);
}

void TVerbiloComboBox::CmInterlacingPhrases()
{
    if (Host.EntryKeys().InterlacingPhrases) Search(InterlacingMatcher(), PhrasesMode, true);
}

void TVerbiloComboBox::CmWildcardMatches()
{
    const TTextForm& form = Host.TextForm();
    if (Host.EntryKeys().WildcardMatches)
        Search([&form](const char* s, const char* t, int) { return MatchWildcard(s, t, form); }, -1, true);
}

void TVerbiloComboBox::CmToggleList()
{
    const bool wasShown = ListShown();
    if (!wasShown && !ListFilled) FillByDefault();
    if (wasShown)
        hidePopup();
    else if (!ListShown())
        showPopup();
}

void TVerbiloComboBox::CmNextItem()
{
    if (ListFilled) {
        if (currentIndex() < ChoosableCount() - 1) SelectItem(currentIndex() + 1);
        return;
    }
    FillByDefault();
}

void TVerbiloComboBox::FillByDefault()
{
    const TKeys& keys = Host.EntryKeys();
    if (keys.StartingChars)
        Search(StartingCharsMatcher(), -1, false);
    else if (keys.StartingWord)
        Search(StartingWordMatcher(), -1, true);
}

void TVerbiloComboBox::CmClearList()
{
    const QString typed = lineEdit()->text();
    const int caret = lineEdit()->cursorPosition();
    hidePopup();
    clear();
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(caret);
}

bool TVerbiloComboBox::IsBoxKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (key == Qt::Key_Delete) return relevant == Qt::ControlModifier;
    if (relevant != Qt::NoModifier) return false;
    return (key >= Qt::Key_F2 && key <= Qt::Key_F9) || key == Qt::Key_Down;
}

bool TVerbiloComboBox::IsEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

void TVerbiloComboBox::RunKeyCommand(int key)
{
    switch (key) {
    case Qt::Key_F2: CmStartingWord(); break;
    case Qt::Key_F3: CmContiguousWord(); break;
    case Qt::Key_F4: CmToggleList(); break;
    case Qt::Key_F5: CmStartingChars(); break;
    case Qt::Key_F6: CmContiguousChars(); break;
    case Qt::Key_F7: CmInterlacingChars(); break;
    case Qt::Key_F8: CmInterlacingPhrases(); break;
    case Qt::Key_F9: CmWildcardMatches(); break;
    case Qt::Key_Down: CmNextItem(); break;
    case Qt::Key_Delete: CmClearList(); break;
    default: break;
    }
}

bool TVerbiloComboBox::TakeBoxKey(QEvent* event, bool windowKeysFirst)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool boxKey = IsBoxKey(key->key(), key->modifiers());
    if (event->type() == QEvent::ShortcutOverride) {
        if (boxKey) {
            key->accept();
            return true;
        }
        // The window's keys come before the edit field's own, as the
        // accelerators always did: Ctrl+A is About, not select-all. Keys
        // the window does not use still reach the field afterwards.
        if (windowKeysFirst) {
            key->ignore();
            return true;
        }
        return false;
    }
    if (!boxKey) return false;
    RunKeyCommand(key->key());
    return true;
}

bool TVerbiloComboBox::event(QEvent* event)
{
    if (TakeBoxKey(event, true)) return true;
    return QComboBox::event(event);
}

bool TVerbiloComboBox::eventFilter(QObject* watched, QEvent* event)
{
    const bool inEdit = watched == lineEdit();
    const bool inList = watched == view();
    if (inEdit || inList) {
        if (TakeBoxKey(event, inEdit)) return true;
        // The open list holds the keyboard; the window's keys reach the
        // window before it (TVerbiloDlg::TakeWindowKey).
        if (inList && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // Up walks back through the list as Down walks on: the edit field
            // always holds the highlighted item.
            if (plain && key->key() == Qt::Key_Up) {
                if (ListFilled && currentIndex() > 0) SelectItem(currentIndex() - 1);
                return true;
            }
            // Typing and editing while the list is open go on in the edit
            // field.
            if (plain &&
                (IsEditingKey(key->key()) || (!key->text().isEmpty() && key->text().at(0).isPrint()))) {
                hidePopup();
                setFocus();
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                QApplication::sendEvent(lineEdit(), &copy);
                return true;
            }
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TVerbiloComboBox::ShowTranslation(const std::string& translation, const QFont& font)
{
    setFont(font);
    lineEdit()->setFont(font);
    SetTextBytes(translation);
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(0);
    // A judged box is read, not typed in: no text cursor stands over its
    // first letter, and no key changes the verdict on show.
    lineEdit()->setReadOnly(true);
}

void TVerbiloComboBox::OfferCorrection()
{
    setFocus();
    lineEdit()->selectAll();
}

void TVerbiloComboBox::ShowAnswer(const std::string& translation)
{
    hidePopup();
    ShowTranslation(translation, Host.BoxFont(true));
}

void TVerbiloComboBox::Reset(bool active)
{
    Active = active ? 1 : 0;
    setVisible(Active);
    if (Active) {
        hidePopup();
        clear();
        lineEdit()->setReadOnly(false);
        clearEditText();
        setFont(Host.BoxFont(false));
        lineEdit()->setFont(Host.BoxFont(false));
        ListFilled = 0;
    } else if (parentWidget()) {
        parentWidget()->update(EditRect);
    }
}

void TVerbiloComboBox::Reveal(const std::string& translation, bool right)
{
    hidePopup();
    clear();
    ShowTranslation(translation, Host.BoxFont(!right));
}
