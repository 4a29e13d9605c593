// The RTCM report window: shows a report's lines and saves them into the day's LOG folder.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace varnel {

class TDialogSeam;

class TRtcmReportWindow : public QDialog {
    Q_OBJECT

  public:
    // surveyRoot: the folder holding the day folders (the survey root by default); now: the clock that
    // dates the report (the system clock by default); dialogs: the seam that shows a failed save (the
    // program's by default).
    explicit TRtcmReportWindow(QWidget* parent = nullptr, const QString& surveyRoot = QString(),
                               std::function<QDateTime()> now = {}, TDialogSeam* dialogs = nullptr);

    QPlainTextEdit* MemoRTCM;
    QPushButton* btnClear;
    QPushButton* btnClose;

    void AddReportLine(const QString& text);
    void ClearReport();
    QStringList ReportLines() const;
    // The file "Save & Close" writes today: root + date + "/LOG/" + date + " Varnel RTCM Parsing.log".
    QString ReportFileName() const;

    void btnClearClick();
    // Saves the lines (when there are any), replacing an older report of the day, then hides the window.
    // A failed save is shown and the window stays open.
    void btnCloseClick();

  private:
    QString surveyRoot_;
    std::function<QDateTime()> now_;
    TDialogSeam* dialogs_;
};

} // namespace varnel
