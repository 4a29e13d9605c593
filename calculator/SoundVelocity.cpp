/*
 * Builds a sound-velocity profile window from widgets and layout only: a non-wrapping profile
 * editor, three buttons above it and a disabled memo with an example and a usage note. The windows
 * reference is not kept, and this constructor makes no signal connections.
 */
#include "calculator/SoundVelocity.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfSV::TfSV(TMeridaneWindows&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sound Velocity Profile"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    // Created without a parent; adding the widgets to the dialog's layout reparents them, so the
    // dialog owns them.
    mSVP = new QPlainTextEdit;
    mSVP->setObjectName(QStringLiteral("mSVP"));
    mSVP->setLineWrapMode(QPlainTextEdit::NoWrap);
    SpeedButton55 = new QPushButton(QStringLiteral("Load D,SV"));
    SpeedButton55->setObjectName(QStringLiteral("SpeedButton55"));
    Button1 = new QPushButton(QStringLiteral("Check Data"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Close = new QPushButton(QStringLiteral("Close"));
    Close->setObjectName(QStringLiteral("Close"));
    Memo1 = new QPlainTextEdit(QStringLiteral("0\t1485.84\n1\t1485.68\n2\t1485.53\n3\t1485.37\n...\nn\t1430.55\n\n"
                                              "Note: Above format is the SV format shall be placed \n"
                                              "above. The SV values are averaged SV from 0 to \n"
                                              "given depth. Consider using a single value for whole."));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Disabled so the example cannot be edited; it is drawn with the default disabled colours.
    Memo1->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton55);
    buttons->addWidget(Button1);
    buttons->addWidget(Close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(buttons);
    // Stretch 3 to 1 gives the profile editor three quarters of the spare height and the note one
    // quarter.
    v->addWidget(mSVP, 3);
    v->addWidget(Memo1, 1);
    resize(279, 538);
}
