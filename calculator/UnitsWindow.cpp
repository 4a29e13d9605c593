/*
 * Builds a non-modal tool window with four rows, each a label, a line edit and a TUpDown bound to
 * that edit. A TUpDown writes its position into its edit when it is built and after every step.
 * UDist, UDeg, UMin and USec return the edits' current texts, so a typed text and a step both
 * reach readers the same way.
 */
#include "calculator/UnitsWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace varnel {

TUpDown::TUpDown(QLineEdit* associate, int position, int min, int max, QWidget* parent)
    : QWidget(parent), associate_(associate), position_(position), min_(min), max_(max) {
    // The up and down buttons are stacked with no margins or spacing, 16 by 11 pixels each.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        v->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    // The edit gets the starting position at once, so it never starts empty.
    associate_->setText(QString::number(position_));
}

void TUpDown::Step(int delta) {
    // The position stays within min_..max_: at 10 with max 10, an up step leaves 10 and writes
    // "10" again. A text typed into the edit does not change position_.
    position_ = std::clamp(position_ + delta, min_, max_);
    associate_->setText(QString::number(position_));
}

TUnitsWindow::TUnitsWindow(varnel::TMeridaneWindows&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Units"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setModal(false);
    auto* group = new QGroupBox(QStringLiteral("Precision"));
    auto* grid = new QGridLayout(group);
    struct TRow {
        // References to the member pointers, so assigning row.edit and row.upDown sets UDistEdit,
        // UpDown1 and the rest.
        QLineEdit*& edit;
        const char* name;
        TUpDown*& upDown;
        const char* upDownName;
        const char* caption;
        int design;
    };
    const TRow rows[] = {
        {UDistEdit, "UDist", UpDown1, "UpDown1", "Distance:", 3},
        {UDegEdit, "UDeg", UpDown2, "UpDown2", "Degrees:", 8},
        {UMinEdit, "UMin", UpDown3, "UpDown3", "Minuts", 6},
        {USecEdit, "USec", UpDown4, "UpDown4", "Second", 4},
    };
    int r = 0;
    for (const TRow& row : rows) {
        row.edit = new QLineEdit;
        row.edit->setObjectName(QString::fromLatin1(row.name));
        // Every row takes 0 to 10 steps and starts at its design value, e.g. Degrees at 8.
        row.upDown = new TUpDown(row.edit, row.design, 0, 10);
        row.upDown->setObjectName(QString::fromLatin1(row.upDownName));
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.upDown, r, 2);
        ++r;
    }
    (new QVBoxLayout(this))->addWidget(group);
    // Sets the starting size in pixels before the first show.
    resize(131, 146);
}

void TUnitsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);  // centres the window on its parent unless it has a place of its own
    setAttribute(Qt::WA_Moved); // from now on it has: the user's drags move it
}

std::string TUnitsWindow::UDist() const {
    // The text is passed on as typed, converted to UTF-8; no check that it is a number is made
    // here.
    return UDistEdit->text().toStdString();
}
std::string TUnitsWindow::UDeg() const {
    return UDegEdit->text().toStdString();
}
std::string TUnitsWindow::UMin() const {
    return UMinEdit->text().toStdString();
}
std::string TUnitsWindow::USec() const {
    return USecEdit->text().toStdString();
}

} // namespace varnel
