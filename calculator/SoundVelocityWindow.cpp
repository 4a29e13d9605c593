/*
 * Builds the sound-velocity profile window and wires its three buttons through GuardedSlot with
 * the shared dialogs. Loading reads a chosen file through TTempMemo and replaces the profile
 * editor's text. Checking copies the editor's lines and lets CheckProfile delete lines that do not
 * scan and find the first bad one. The remaining lines are written back only when some were
 * deleted, and then the message is shown. Close only hides the window.
 */
#include "calculator/SoundVelocityWindow.h"

#include "calculator/FileFilters.h"
#include "calculator/MemoText.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/TempMemo.h"
#include "hydro/SoundVelocity.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

TSoundVelocityWindow::TSoundVelocityWindow(TMeridaneWindows& windows, QWidget* parent)
    : QDialog(parent), windows_(windows) {
    setWindowTitle(QStringLiteral("Sound Velocity Profile"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    mSVP = new QPlainTextEdit;
    mSVP->setObjectName(QStringLiteral("mSVP"));
    mSVP->setLineWrapMode(QPlainTextEdit::NoWrap);
    SpeedButton55 = new QPushButton(QStringLiteral("Load D,SV"));
    SpeedButton55->setObjectName(QStringLiteral("SpeedButton55"));
    Button1 = new QPushButton(QStringLiteral("Check Data"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Close = new QPushButton(QStringLiteral("Close"));
    Close->setObjectName(QStringLiteral("Close"));
    Memo1 = new QPlainTextEdit(
        QStringLiteral("0\t1485.84\n1\t1485.68\n2\t1485.53\n3\t1485.37\n...\nn\t1430.55\n\n"
                       "Note: Above format is the SV format shall be placed \n"
                       "above. The SV values are averaged SV from 0 to \n"
                       "given depth. Consider using a single value for whole."));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setEnabled(false);
    // Help text: it takes no input, yet reads as plainly as the profile above it.
    QPalette help = Memo1->palette();
    // Copies the active Text and Base colours into the disabled group, so the note keeps normal
    // text on a normal background instead of greyed text.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        help.setColor(QPalette::Disabled, role, help.color(QPalette::Active, role));
    Memo1->setPalette(help);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton55);
    buttons->addWidget(Button1);
    buttons->addWidget(Close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(buttons);
    v->addWidget(mSVP, 3);
    v->addWidget(Memo1, 1);
    resize(279, 538);
    // Title and filter are set once; every load reuses this dialog object.
    ProfileDialog.Title = QStringLiteral("GPS LOG FILE");
    ProfileDialog.Filter = GpsLogFilter();
    connect(SpeedButton55, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { SpeedButton55Click(); }));
    connect(Button1, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { Button1Click(); }));
    connect(Close, &QPushButton::clicked, this, GuardedSlot(windows_.Dialogs(), [this] { CloseClick(); }));
}

void TSoundVelocityWindow::SpeedButton55Click() {
    if (!ProfileDialog.Execute(this, false, windows_.Dialogs())) return;
    TTempMemo lines;
    // A file that cannot be read leaves the profile untouched and shows an error.
    if (!lines.LoadFromFile(ProfileDialog.FileName)) {
        windows_.Dialogs().MessageDlg(this,
                                      QStringLiteral("Cannot open file \"%1\".").arg(ProfileDialog.FileName),
                                      TMsgDlgType::mtError, mbOK);
        return;
    }
    // The file's bytes are decoded as code-page text and replace the whole editor contents.
    SetMemoText(mSVP, AnsiToString(lines.Text()));
}

void TSoundVelocityWindow::Button1Click() {
    std::vector<std::string> profile = MemoLines(mSVP);
    // The size before the check shows whether any lines were deleted. Only then is the editor
    // rewritten, so a check that deletes nothing leaves the text untouched.
    const size_t before = profile.size();
    const std::string message = CheckProfile(profile);
    if (profile.size() != before) {
        std::string text;
        for (const std::string& line : profile)
            text += line + '\n';
        SetMemoText(mSVP, AnsiToString(text));
    }
    // Read as Latin-1; the check's messages are plain ASCII.
    windows_.Dialogs().ShowMessage(this, QString::fromLatin1(message));
}

void TSoundVelocityWindow::CloseClick() {
    // Hidden rather than closed, so reopening shows the same profile.
    hide();
}

} // namespace varnel
