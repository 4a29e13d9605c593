/*
 * Builds the clipboard dialog: three fixed-width edits stacked above a right-aligned "Dismiss"
 * button, in one vertical layout.
 */
#include "calculator/CoordinateClipboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfc::Tfc(TMeridaneWindows&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Varnel Meridane Clipboard"));
    // A title bar without a close button: the window closes with "Dismiss".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);
    const char* names[] = {"Edit1", "Edit2", "Edit3"};
    // Addresses of the member pointers, so the loop assigns Edit1..Edit3 in the same order as the
    // object names in names.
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
    // The layout fixes the dialog at its size hint, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);
}
