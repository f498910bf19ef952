#include "dialogs/optiondialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/windowhooks.h"

namespace {

// A group box whose mnemonic moves the focus to the first control that
// follows it in the dialog and takes the focus, the way a static text's
// mnemonic does.
class TGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    QWidget* Buddy = nullptr;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            if (Buddy) Buddy->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return QGroupBox::event(event);
    }
};

}  // namespace

TOptionDialog::TOptionDialog(QWidget* parent, int resourceId, const TDialogServices& services)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ResourceId(resourceId),
      Services(services), Units(services.Font)
{
    // The layout is measured in the dialog's font, so it is set from the start.
    setFont(Services.Font);
    setObjectName(QString::number(resourceId));
}

int TOptionDialog::Execute() { return exec(); }

void TOptionDialog::AcceptOptions()
{
    if (OptionChain) OptionChain->Accepted = 1;
}

void TOptionDialog::RejectOptions()
{
    if (OptionChain) {
        OptionChain->Accepted = 0;
        OptionChain->Reset();
    }
}

void TOptionDialog::CmOk()
{
    AcceptOptions();
    done(IDOK);
}

void TOptionDialog::CmCancel()
{
    RejectOptions();
    done(IDCANCEL);
}

void TOptionDialog::SetupWindow()
{
    const QObjectList& children = this->children();
    for (QObject* child : children)
        if (auto* hooks = dynamic_cast<TWindowHooks*>(child)) hooks->SetupWindow();

    setFont(Services.Font);
    // The program's colours; edit fields and list boxes keep their own
    // background.
    setPalette(Services.Palette);
    setAutoFillBackground(true);
    for (QObject* child : children)
        if (auto* widget = qobject_cast<QWidget*>(child)) widget->setFont(Services.Font);
}

void TOptionDialog::CleanupControls()
{
    for (QObject* child : children())
        if (auto* hooks = dynamic_cast<TWindowHooks*>(child)) hooks->CleanupWindow();
}

void TOptionDialog::showEvent(QShowEvent* event)
{
    if (!IsSetUp && !event->spontaneous()) {
        IsSetUp = true;
        SetupWindow();
    }
    QDialog::showEvent(event);
}

void TOptionDialog::done(int result)
{
    // The controls store their states when the dialog closes, after OK has
    // accepted (or Cancel reset) the working copies.
    if (IsSetUp) {
        IsSetUp = false;
        CleanupControls();
    }
    QDialog::done(result);
}

void TOptionDialog::PlaceDialog(const QString& caption, int x, int y, int width, int height)
{
    setWindowTitle(caption);
    setFixedSize(Units.X(width), Units.Y(height));
    QPoint origin;
    if (QWidget* owner = parentWidget()) origin = owner->mapToGlobal(QPoint(0, 0));
    move(origin + QPoint(Units.X(x), Units.Y(y)));
}

void TOptionDialog::Place(QWidget* control, int x, int y, int width, int height)
{
    control->setGeometry(Units.Rect(x, y, width, height));
}

QLabel* TOptionDialog::AddStatic(const QString& text, int x, int y, int width, int height)
{
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    Place(label, x, y, width, height);
    return label;
}

QGroupBox* TOptionDialog::AddGroupBox(const QString& text, int x, int y, int width, int height)
{
    auto* box = new TGroupBox(text, this);
    box->setFocusPolicy(Qt::NoFocus);
    Place(box, x, y, width, height);
    return box;
}

QPushButton* TOptionDialog::AddButton(int id, const QString& text, int x, int y, int width, int height)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    Place(button, x, y, width, height);
    return button;
}

void TOptionDialog::SetResourceOrder(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        control->raise();
        if (control->focusPolicy() & Qt::TabFocus) {
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
        if (auto* group = dynamic_cast<TGroupBox*>(control)) {
            for (qsizetype j = i + 1; j < controls.size() && !group->Buddy; ++j)
                if (controls[j]->focusPolicy() & Qt::TabFocus) group->Buddy = controls[j];
        }
    }
}

void TOptionsDialog::AcceptOptions()
{
    for (TOptionBase* option = OptionChain; option; option = option->Next) option->Accepted = 1;
}

void TOptionsDialog::RejectOptions()
{
    for (TOptionBase* option = OptionChain; option; option = option->Next) {
        option->Accepted = 0;
        option->Reset();
    }
}
