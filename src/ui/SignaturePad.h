// A field to sign in with a finger, a pen or the mouse: each stroke is drawn as a smooth
// curve through the points it passed. The drawing comes out as an image for the paper.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <vector>

class QPainterPath;

class SignaturePad : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePad(QWidget* parent = nullptr);

    bool IsEmpty() const { return strokes_.empty(); }
    void Clear();
    // The strokes in black on a transparent image, scale times the field's size; a null
    // image when nothing was drawn.
    QImage Image(int scale = 3) const;

signals:
    // A stroke ended, or the field was cleared.
    void changed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Begin(QPointF point);
    void Extend(QPointF point);
    void End();
    void DrawStrokes(QPainter& painter) const;

    std::vector<std::vector<QPointF>> strokes_;
    bool drawing_ = false;
};
