// An edit with its up-down control: a whole number in [minimum, maximum] that the arrows step by
// `step`. A number set or typed outside the range is clamped; a text that is not a whole number (an
// emptied edit too) becomes the edit's fall-back text. The change signal (textChanged) is raised
// only when the text changes.
#pragma once

#include <QSpinBox>
#include <QString>

namespace varnel {

class TUpDownEdit : public QSpinBox {
  public:
    TUpDownEdit(int minimum, int maximum, int step, const QString& fallback, QWidget* parent = nullptr);

    // Sets the text as code sets an edit's text: a whole number, clamped to the range, else the
    // fall-back.
    void setText(const QString& text);

  protected:
    // An edit left empty takes the fall-back text.
    void fixup(QString& input) const override;

  private:
    QString fallback_;
};

} // namespace varnel
