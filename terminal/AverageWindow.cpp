#include "terminal/AverageWindow.h"

#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

namespace varnel {

TAverageWindow::TAverageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAverage"));
    setWindowTitle(QStringLiteral("Average"));
    eAvrage = new QLineEdit(this);
    eSample = new QLineEdit(this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Average"), eAvrage);
    layout->addRow(QStringLiteral("Number of Sample"), eSample);
    // No size is designed: wide enough for the controls, and for the caption beside a title bar's
    // icon and buttons (about 160 pixels of them).
    constexpr int kTitleBarDecoration = 160;
    const QSize fit = sizeHint();
    resize(std::max(fit.width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarDecoration),
           fit.height());
}

} // namespace varnel
