// The offscreen platform has no on-screen keyboard. This input method stands in for Qt's
// virtual keyboard: it keeps whether the keyboard was asked to show and reports it in the
// bottom 250 pixels of the 800 x 800 offscreen screen, so QInputMethod answers as it would
// on the van computer. Loaded through QT_IM_MODULE=zivorecording.
#include <QRectF>
#include <QtGui/qpa/qplatforminputcontext.h>
#include <QtGui/qpa/qplatforminputcontextplugin_p.h>

namespace {
class RecordingInputContext : public QPlatformInputContext {
public:
    bool isValid() const override { return true; }
    void showInputPanel() override { SetVisible(true); }
    void hideInputPanel() override { SetVisible(false); }
    bool isInputPanelVisible() const override { return visible_; }
    QRectF keyboardRect() const override { return QRectF(0, 550, 800, 250); }

private:
    void SetVisible(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        emitInputPanelVisibleChanged();
    }
    bool visible_ = false;
};
}  // namespace

class RecordingInputContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "RecordingInputContext.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList&) override {
        return key == QLatin1String("zivorecording") ? new RecordingInputContext : nullptr;
    }
};

#include "RecordingInputContext.moc"
