// The recovery copy's snapshot of the drawing, built a slice of shapes at a time between the main
// thread's events: a long day's drawing (millions of track segments) takes seconds to write as text,
// which in one go would hold up the survey's lines and ticks. The text is the native drawing file's
// record text; the header, world window and layers are those of the text's start. Shapes are taken
// in drawing order; any change the canvas reports below the shapes written (shapes removed, inserted,
// reordered, moved or given other pens there, the drawing cleared) or a change of the layers starts
// the text again, so a whole text is the drawing as it stands when it is whole.
#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

class TVarnelCanvas;

class TSlicedRecordText {
  public:
    static constexpr size_t kSliceShapes = 4096;

    explicit TSlicedRecordText(const TVarnelCanvas& canvas, size_t sliceShapes = kSliceShapes);
    ~TSlicedRecordText();
    TSlicedRecordText(const TSlicedRecordText&) = delete;
    TSlicedRecordText& operator=(const TSlicedRecordText&) = delete;

    // Starts a text without the shapes of the layers `leaveOut` (one under way is dropped).
    void Begin(std::vector<int> leaveOut);
    // Adds the next slice of shapes; true when the text is whole (Take gives it).
    bool Step();
    // A text is under way (begun, not taken).
    bool Active() const { return active_; }
    // The whole text; the builder is idle again.
    std::string Take();
    // How often a text started again since the builder was made.
    int Restarts() const { return restarts_; }

  private:
    void Start();
    QStringList LayerNames() const;

    const TVarnelCanvas& canvas_;
    const size_t sliceShapes_;
    std::vector<int> leaveOut_;
    QStringList layers_;
    std::string text_;
    size_t next_ = 0;     // the next shape's index
    bool edited_ = false; // the canvas reported a change below it
    bool active_ = false;
    int restarts_ = 0;
    QMetaObject::Connection edits_;
};

} // namespace varnel
