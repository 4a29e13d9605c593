// Checks that a shown window can be read: every visible label, button, check box, edit, combo box,
// list, group box and page tab shows its whole text in the room it gets (the text's advance plus the
// style's margins for that control), no text row is squeezed below its font's height, no control runs
// past its parent, every tool-bar button shows, and every text meets the contrast ratio on the
// background it is painted on; no such control is drawn over another, memos read on their background
// also while they take no input, and the window is wide enough for its caption in the title bar.
#pragma once

#include <QStringList>

class QImage;
class QWidget;

namespace varnel::testing {

// One line per fault: "<window>: <control> ...". Empty when the window reads well. Shows each page
// of the window's tab widgets in turn and returns to the pages it showed.
QStringList LegibilityFaults(QWidget* window);

// The contrast of a text as painted, from two grabs of the same place, with the text and without:
// the glyphs' colour (the pixel that stands out most from the face beneath it) against the face's
// least contrasting pixel behind the text, both as a screen of 6 bits per channel shows them. 0 where
// the grabs do not differ; `colours` (when given) gets "<glyph> on <face>".
double PaintedTextContrast(const QImage& withText, const QImage& withoutText, QString* colours = nullptr);

// The window's and a control's names as the faults give them: the object name, else the class.
QString WidgetName(const QWidget* widget);

} // namespace varnel::testing
