#include "dialogs/keysdialog.h"
#include "resources/controlids.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>
#include <QShortcut>

namespace {

// The check boxes in resource order; box i shows field i of the record.
struct TKeyBox {
    int Id;
    const char* Text;
    int Y;
};

constexpr TKeyBox KeyBoxes[TKeys::FieldCount] = {
    {509, QT_TRANSLATE_NOOP("TKeysDialog", " &Test Interlace"), 10},
    {510, QT_TRANSLATE_NOOP("TKeysDialog", " Test Answers &Order"), 24},
    {502, QT_TRANSLATE_NOOP("TKeysDialog", " F2 - Starting &Word"), 38},
    {503, QT_TRANSLATE_NOOP("TKeysDialog", " F3 - Contiguous Wo&rd"), 52},
    {504, QT_TRANSLATE_NOOP("TKeysDialog", " F5 - &Starting Chars"), 66},
    {505, QT_TRANSLATE_NOOP("TKeysDialog", " F6 - Conti&guous Chars"), 80},
    {506, QT_TRANSLATE_NOOP("TKeysDialog", " F7 - &Interlacing Chars"), 94},
    {507, QT_TRANSLATE_NOOP("TKeysDialog", " F8 - Interlacing &Phrases"), 108},
    {508, QT_TRANSLATE_NOOP("TKeysDialog", " F9 - Wildcard &Matches"), 122},
};

}  // namespace

TKeysComboBox::TKeysComboBox(QWidget* parent, int resourceId, TOptionList<TKeys>* list)
    : TComboOption<TKeys>(parent, resourceId, list, false)
{
    for (unsigned i = 0; i < TKeys::FieldCount; ++i)
        Boxes[i] = std::make_unique<TCheckMember<TKeys>>(parent, KeyBoxes[i].Id,
                                                         TKeysDialog::tr(KeyBoxes[i].Text), this, i);
}

TKeysDialog::TKeysDialog(QWidget* parent, TOptionList<TKeys>* keys, const TDialogServices& services)
    : TOptionDialog(parent, ResourceId, services), KeysList(this, Ids::KeysList, keys)
{
    OptionChain = keys;
    PlaceDialog(tr("Function Keys"), 161, 132, 134, 141);

    QLabel* countLabel = AddStatic(tr("&Count:"), 91, 11, 32, 8);
    countLabel->setBuddy(&KeysList);
    // The list's label is beside the list's frame, where a screen reader
    // does not look for it.
    const QString count = tr("Count");
    KeysList.setAccessibleName(count);
    KeysList.ListBox->setAccessibleName(count);
    Place(&KeysList, 92, 24, 30, 48);
    QList<QWidget*> order{countLabel, &KeysList};
    for (unsigned i = 0; i < TKeys::FieldCount; ++i) {
        TCheckMember<TKeys>* box = KeysList.Boxes[i].get();
        Place(box, 10, KeyBoxes[i].Y, 75, 12);
        order << box;
    }
    QPushButton* ok = AddButton(IDOK, tr("OK"), 91, 83, 32, 14);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, tr("Cancel"), 91, 101, 32, 14);
    QPushButton* help = AddButton(Ids::HelpButton, tr("&Help"), 91, 119, 32, 14);
    order << ok << cancel << help;
    SetResourceOrder(order);

    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CmCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { CmHelp(); });
    // F1 does what the Help button does, as it does in the drill window.
    new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { CmHelp(); });
    FitCheckBoxTexts();
}

// The layout is made for the program's own font. Where the window system
// substitutes a wider face, the check box texts would be cut off at the
// right; the column then grows by what its longest text lacks, and the
// controls to its right move over by as much.
void TKeysDialog::FitCheckBoxTexts()
{
    int lacking = 0;
    for (const auto& box : KeysList.Boxes)
        lacking = std::max(lacking, box->sizeHint().width() - box->width());
    if (lacking <= 0) return;
    TextRoom = lacking;
    const int column = Units.X(10 + 75);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->x() >= column) child->move(child->x() + TextRoom, child->y());
    }
    for (const auto& box : KeysList.Boxes) box->resize(box->width() + TextRoom, box->height());
    setFixedSize(width() + TextRoom, height());
}

void TKeysDialog::CmHelp()
{
    if (Services.ShowHelp) Services.ShowHelp(this);
}
