/*
 * Spin box that accepts text like a plain edit. setText parses a trimmed whole number and
 * otherwise uses the stored fall-back text. fixup turns an emptied edit into the fall-back.
 */
#include "survey/UpDownEdit.h"

#include "platform/NumberText.h"

namespace varnel {

TUpDownEdit::TUpDownEdit(int minimum, int maximum, int step, const QString& fallback, QWidget* parent)
    : QSpinBox(parent), fallback_(fallback) {
    setRange(minimum, maximum);
    setSingleStep(step);
}

void TUpDownEdit::setText(const QString& text) {
    int number = 0;
    // When neither text parses, the current value is kept.
    if (!TryStrToInt(text.trimmed().toStdString(), number) && !TryStrToInt(fallback_.toStdString(), number))
        return;
    setValue(number);
}

void TUpDownEdit::fixup(QString& input) const {
    if (input.trimmed().isEmpty()) {
        input = fallback_;
        return;
    }
    QSpinBox::fixup(input);
}

} // namespace varnel
