#include "calculator/ProgressWindow.h"

#include "calculator/ProgressSteps.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace varnel {

TProgressWindow::TProgressWindow(TMeridaneWindows&, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // No caption: the window system names an untitled window after the program, a blank does not.
    setWindowTitle(QStringLiteral(" "));
    setModal(false);
    progbar = new QProgressBar;
    progbar->setObjectName(QStringLiteral("progbar"));
    progbar->setFixedSize(406, 24);
    progbar->setValue(10);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(progbar);
    v->setSizeConstraint(QLayout::SetFixedSize);
}

void TProgressWindow::Start(int n) {
    size_ = n;
    show();
    progbar->setRange(0, n);
    progbar->setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressWindow::Step(int i) {
    if (!IsProgressStep(i, size_) || progbar->value() == i) return;
    progbar->setValue(i);
    // About a hundred times per job: the window is exposed and painted, and takes no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressWindow::Finish(int position) {
    progbar->setValue(position);
    hide();
}

} // namespace varnel
