#include "ui/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, then a timer: the work runs in a later round of the event loop than the
            // one that handles the paint, when the picture has gone to the display.
            QMetaObject::invokeMethod(
                watched,
                [watched, work = std::move(work_)] {
                    auto* timer = new QTimer(watched);
                    timer->setSingleShot(true);
                    connect(timer, &QTimer::timeout, timer, [timer, work] {
                        timer->deleteLater();
                        if (work) work();
                    });
                    timer->start(0);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};
}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> work) { new FirstPaintWatch(window, std::move(work)); }
