/*
 * Builds the report dialog: a read-only, unwrapped monospace pane with Clear and Save & Close
 * buttons. Lines arrive through AddReportLine. Save & Close writes the pane's lines into the LOG
 * folder of the injected clock's day and then hides the window. An empty root, clock or seam falls
 * back to SurveyRoot(), the system clock and Dialogs().
 */
#include "positioning/RtcmReportWindow.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

TRtcmReportWindow::TRtcmReportWindow(QWidget* parent, const QString& surveyRoot,
                                     std::function<QDateTime()> now, TDialogSeam* dialogs)
    : QDialog(parent), surveyRoot_(surveyRoot.isEmpty() ? SurveyRoot() : surveyRoot),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }),
      dialogs_(dialogs ? dialogs : &Dialogs()) {
    setObjectName(QStringLiteral("fRTCMParsing"));
    setWindowTitle(QStringLiteral("RTCM Message Parser"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    resize(624, 441);
    MemoRTCM = new QPlainTextEdit(this);
    MemoRTCM->setObjectName(QStringLiteral("MemoRTCM"));
    MemoRTCM->setReadOnly(true);
    MemoRTCM->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Consolas"));
    mono.setStyleHint(QFont::Monospace);
    MemoRTCM->setFont(mono);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    // "&&" shows one ampersand, since a single "&" in a Qt button label marks a mnemonic.
    btnClose = new QPushButton(QStringLiteral("Save && Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoRTCM);
    layout->addLayout(buttons);
    connect(btnClear, &QPushButton::clicked, this, &TRtcmReportWindow::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &TRtcmReportWindow::btnCloseClick);
}

void TRtcmReportWindow::AddReportLine(const QString& text) {
    MemoRTCM->appendPlainText(text);
}

void TRtcmReportWindow::ClearReport() {
    MemoRTCM->clear();
}

void TRtcmReportWindow::btnClearClick() {
    ClearReport();
}

QStringList TRtcmReportWindow::ReportLines() const {
    // An empty document gives no lines; splitting its empty text would give one empty string and
    // save an empty file.
    if (MemoRTCM->document()->isEmpty()) return {};
    return MemoRTCM->toPlainText().split(QLatin1Char('\n'));
}

QString TRtcmReportWindow::ReportFileName() const {
    // The clock is read once, so the folder and the file name carry the same date even across
    // midnight.
    const QDate today = now_().date();
    return SessionPaths::Build(today, surveyRoot_).LogFolder + DateString(today) +
           QStringLiteral(" Varnel RTCM Parsing.log");
}

void TRtcmReportWindow::btnCloseClick() {
    const QStringList lines = ReportLines();
    if (!lines.isEmpty()) {
        const QString fileName = ReportFileName();
        // Creates the day's LOG folder when it is missing; a failure here surfaces as the failed
        // write below.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        if (!WriteWholeFile(fileName, AnsiLines(lines))) {
            dialogs_->MessageDlg(this, QStringLiteral("Cannot save the report to ") + fileName,
                                 TMsgDlgType::mtError, mbOK);
            // Returning before hide() keeps the window and its unsaved lines open.
            return;
        }
    }
    hide();
}

} // namespace varnel
