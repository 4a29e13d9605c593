// Clicks on widgets that have no click signal of their own (labels, read-only edits).
#pragma once

#include <functional>

class QWidget;

namespace varnel {

class TDialogSeam;

// Runs `handler` through Guarded (errors shown through `dialogs`) at each left click on `widget`: a
// release of the left button inside the widget. The watcher belongs to the widget and goes with it.
void OnClick(QWidget* widget, TDialogSeam& dialogs, std::function<void()> handler);

} // namespace varnel
