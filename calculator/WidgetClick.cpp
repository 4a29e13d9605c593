/*
 * OnClick creates a TClickFilter owned by the widget and installed as its event filter. The filter
 * counts a click as a left-button release inside the widget's rectangle and then runs the handler
 * through Guarded. Every event, the release included, still goes on to the widget.
 */
#include "calculator/WidgetClick.h"

#include "platform/Application.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace varnel {

namespace {

class TClickFilter : public QObject {
  public:
    TClickFilter(QWidget* widget, TDialogSeam& dialogs, std::function<void()> handler)
        : QObject(widget), dialogs_(dialogs), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            // A press that is dragged off the widget and released outside its rectangle is not a
            // click.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
                Guarded(dialogs_, handler_);
        }
        // The base result lets the widget handle the release as usual.
        return QObject::eventFilter(watched, event);
    }

  private:
    TDialogSeam& dialogs_;
    std::function<void()> handler_;
};

} // namespace

void OnClick(QWidget* widget, TDialogSeam& dialogs, std::function<void()> handler) {
    new TClickFilter(widget, dialogs, std::move(handler));
}

} // namespace varnel
