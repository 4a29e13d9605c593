// The recovery copy's snapshot of the drawing, built a slice of shapes at a time between the main
// thread's events: a long day's drawing (millions of track segments) takes seconds to write as text,
// which in one go would hold up the survey's lines and ticks. The text is the native drawing file's
// record text; the header, world window and layers are those of the text's start. Shapes are taken
// in drawing order; a change before the slice under way (shapes removed, inserted or reordered
// there) or a change of the layers starts the text again. An edit in place of a shape already
// written (a pen, a moved vertex) reaches the next copy.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

class TVarnelCanvas;
class TVShape;

class TSlicedRecordText {
  public:
    static constexpr size_t kSliceShapes = 4096;

    explicit TSlicedRecordText(const TVarnelCanvas& canvas, size_t sliceShapes = kSliceShapes);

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
    size_t next_ = 0;               // the next shape's index
    const TVShape* last_ = nullptr; // the shape before it, as it was written
    long lastNumber_ = 0;
    bool active_ = false;
    int restarts_ = 0;
};

} // namespace varnel
