#include "calculator/ClipboardWindow.h"

#include "calculator/MeridaneWindows.h"
#include "platform/Application.h"
#include "platform/WindowPlacement.h"

#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cstdlib>
#include <optional>

namespace varnel {

QPoint SnappedToEdges(const QRect& frame, const QRect& area, int distance) {
    QPoint to = frame.topLeft();
    if (std::abs(frame.left() - area.left()) <= distance)
        to.setX(area.left());
    else if (std::abs(frame.right() - area.right()) <= distance)
        to.setX(area.right() - frame.width() + 1);
    if (std::abs(frame.top() - area.top()) <= distance)
        to.setY(area.top());
    else if (std::abs(frame.bottom() - area.bottom()) <= distance)
        to.setY(area.bottom() - frame.height() + 1);
    return to;
}

TClipboardWindow::TClipboardWindow(TMeridaneWindows& windows, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Varnel Meridane Clipboard"));
    // A title bar without a close button: the window closes with "Dismiss".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);
    const char* names[] = {"Edit1", "Edit2", "Edit3"};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit;
        (*edits[i])->setObjectName(QString::fromLatin1(names[i]));
        (*edits[i])->setFixedWidth(253);
        v->addWidget(*edits[i]);
    }
    BitBtn1 = new QPushButton(QStringLiteral("Dismiss"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    v->addWidget(BitBtn1, 0, Qt::AlignRight);
    // Not resizable, fixed once at its content's size: the fit to its caption at the first show then
    // widens it for good. (A layout that fixes the size took that width back at every show, and each
    // of the two resizes sent the window system the window's old place again.)
    setFixedSize(sizeHint());
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(windows.Dialogs(), [this] { BitBtn1Click(); }));
}

void TClipboardWindow::Copy(const QLineEdit* first, const QLineEdit* second, const QLineEdit* third) {
    Edit1->setText(first->text());
    Edit2->setText(second->text());
    Edit3->setText(third ? third->text() : QStringLiteral(" "));
}

void TClipboardWindow::Paste(QLineEdit* first, QLineEdit* second, QLineEdit* third) const {
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) return;
    first->setText(Edit1->text());
    second->setText(Edit2->text());
    if (third) third->setText(Edit3->text());
}

void TClipboardWindow::BitBtn1Click() {
    hide();
}

void TClipboardWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);  // centres the window on its parent unless it has a place of its own
    setAttribute(Qt::WA_Moved); // from now on it has: the user's drags move it
}

void TClipboardWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // Until the window manager has framed the window (again, when shown after it was hidden), the
    // window's place is its inside's and may be a passing one of the window manager's.
    if (snapping_ || !isVisible() || screen() == nullptr || AwaitsFrame(*this)) return;
    const std::optional<QRect> shown = ShownFrame(*this);
    if (!shown) return;
    const QRect frame = *shown;
    const QPoint to =
        varnel::SnappedToEdges(frame, screen()->availableGeometry(), varnel::kScreenSnapDistance);
    if (to == frame.topLeft()) return;
    snapping_ = true;
    move(to);
    snapping_ = false;
}

} // namespace varnel
