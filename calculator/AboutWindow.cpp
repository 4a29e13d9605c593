/*
 * Builds the about dialog: a teal header with the product name and version, a notice line, the web
 * address and an OK button that accepts the dialog. A click on the name label goes through the
 * windows' Dialogs to open WebAddress. The constructor ends with FormCreate, which copies the two
 * header labels into the caption of the windows' GeoForm, so those labels must be created before
 * it runs.
 */
#include "calculator/AboutWindow.h"

#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/WidgetClick.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WindowFit.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// A placeholder: the maker's address is not given.
const QString TMeridaneAboutWindow::WebAddress = QStringLiteral("https://www.example.com/varnel");

TMeridaneAboutWindow::TMeridaneAboutWindow(TMeridaneWindows& windows, QWidget* parent)
    : QDialog(parent), windows_(windows) {
    setWindowTitle(QStringLiteral("About"));
    // A tool window with only a close button, so it has no minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    PaintBackground(this, Qt::white);

    auto* top = new QWidget;
    top->setAutoFillBackground(true);
    QPalette teal = top->palette();
    teal.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
    teal.setColor(QPalette::WindowText, Qt::white);
    top->setPalette(teal);
    SoftName = new QLabel(QStringLiteral("Varnel Meridane"));
    SoftName->setObjectName(QStringLiteral("SoftName"));
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setBold(true);
    nameFont.setPixelSize(19);
    SoftName->setFont(nameFont);
    SoftName->setCursor(Qt::PointingHandCursor);
    // The label is not a button, so OnClick attaches the click, routed through the windows'
    // Dialogs, to urlMeridaneClick.
    OnClick(SoftName, windows_.Dialogs(), [this] { urlMeridaneClick(); });
    Version = new QLabel(QStringLiteral("Version 2.10"));
    Version->setObjectName(QStringLiteral("Version"));
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setBold(true);
    versionFont.setUnderline(true);
    Version->setFont(versionFont);
    auto* tv = new QVBoxLayout(top);
    for (QLabel* l : {SoftName, Version}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }

    Notice = new QLabel(QStringLiteral("Varnel hydrographic survey suite"));
    Address = new QLabel(WebAddress);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    for (QLabel* l : {Notice, Address}) {
        l->setAlignment(Qt::AlignCenter);
        l->setPalette(navy);
    }
    BitBtn1 = new QPushButton(QStringLiteral("OK"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // OK is the default button, so Enter also accepts and closes the dialog.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* v = new QVBoxLayout(this);
    v->addWidget(top);
    v->addWidget(Notice);
    v->addWidget(Address);
    v->addStretch(1);
    v->addWidget(BitBtn1, 0, Qt::AlignCenter);
    resize(342, 389);
    // Must stay last: FormCreate reads the text of SoftName and Version.
    FormCreate();
}

void TMeridaneAboutWindow::FormCreate() {
    // With the texts set above, the caption reads "Varnel Varnel Meridane Version 2.10".
    windows_.GeoForm->setWindowTitle(QStringLiteral("Varnel ") + SoftName->text() + u' ' + Version->text());
}

void TMeridaneAboutWindow::urlMeridaneClick() {
    windows_.Dialogs().OpenDocument(WebAddress);
}

} // namespace varnel
