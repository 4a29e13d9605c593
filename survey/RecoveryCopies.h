// One run's recovery copies of Sondara's drawing, in one object: the copy that a run which did not
// close left (told in the event log, offered through the caller, kept aside under a dated name unless
// loaded), the settings file's mark of the running program, a snapshot of the drawing every interval
// built a slice at a time between the events (RecoveryText.h), its writer on a worker thread
// (DrawingRecovery.h) and the writer's status. The main window holds it from its start to its close;
// it asks the user and shows the status.
#pragma once

#include "platform/SurveyFolders.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace varnel {

class TDrawingRecovery;
class TSlicedRecordText;
class TVarnelCanvas;

class TRecoveryCopies : public QObject {
    Q_OBJECT

  public:
    struct TSettings {
        QString IniFile;                         // holds the mark
        SessionPaths Paths;                      // the copy goes to the day's drawing folder
        int Interval = 30000;                    // ms between copies
        std::function<QDateTime()> Clock;        // dates a copy kept aside and a failure
        std::function<void(const QString&)> Log; // an "Auto Event" line in the event log
        // The layers a copy leaves out (the vessel and the grid), read at each copy.
        std::function<std::vector<int>()> LeaveOut;
    };
    // Asks whether to load the copy left (`copy`, last written at `written`, "yyyy-MM-dd HH:mm:ss") and
    // loads it; true when the drawing is the copy's now.
    using TOffer = std::function<bool(const QString& copy, const QString& written)>;

    TRecoveryCopies(const TVarnelCanvas& canvas, TSettings settings);
    // Waits for the write under way.
    ~TRecoveryCopies() override;
    TRecoveryCopies(const TRecoveryCopies&) = delete;
    TRecoveryCopies& operator=(const TRecoveryCopies&) = delete;

    // The start: a copy left by a run that did not close is told and offered, then kept aside unless
    // loaded (also one loaded from another day's folder); this run's copy is named in the settings
    // file, and the first copy and the interval's begin.
    void Start(const TOffer& offer);
    // Begins a snapshot of the drawing, handed to the writer once whole (skipped while the last one is
    // still being built or written).
    void Write();
    // The close: no more copies, and the copy and its mark removed.
    void End();
    // This run's writer (null before the start and after the close).
    const TDrawingRecovery* Writer() const { return writer_.get(); }

  signals:
    // The copies began to fail, or one was written after failures (`status` empty).
    void StatusChanged(const QString& status);

  private:
    void Offer(const QString& copy, const TOffer& offer);
    void KeepAside(const QString& copy);
    void Continue();

    const TVarnelCanvas& canvas_;
    const TSettings settings_;
    std::unique_ptr<TDrawingRecovery> writer_;
    std::unique_ptr<TSlicedRecordText> text_;
    QTimer* interval_ = nullptr; // a copy every interval
    QTimer* slice_ = nullptr;    // the snapshot's next slice, after the events waiting
};

} // namespace varnel
