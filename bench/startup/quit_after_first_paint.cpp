// Preloaded (LD_PRELOAD) into a Qt Widgets program, this ends the program's event loop as
// soon as its first window has been painted, so that its start-up can be timed from outside
// without any change to the program itself. When ZIVO_FIRST_WINDOW_REPORT names a file, one
// line is appended to it: the wall-clock time of that paint in nanoseconds since the epoch,
// the window's object name and, for a message box, its text. A message box shown before the
// event loop runs (a start-up message) cannot end the loop: the process then ends at once.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <chrono>
#include <cstdlib>

namespace {
void Report(const QWidget& window) {
    const QByteArray path = qgetenv("ZIVO_FIRST_WINDOW_REPORT");
    if (path.isEmpty()) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    QString line =
        QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " " + window.objectName();
    if (const auto* box = qobject_cast<const QMessageBox*>(&window)) line += ": " + box->text();
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append)) file.write(line.toUtf8() + "\n");
}

class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            Report(*static_cast<QWidget*>(watched));
            // Queued: the paint completes and reaches the screen first.
            if (qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { std::_Exit(0); }, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

void InstallQuitAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(new QuitAfterFirstPaint); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitAfterFirstPaint)
