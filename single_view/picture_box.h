#pragma once

#include "single_view/drawing_surface.h"

#include <QWidget>
#include <functional>

// A picture box that keeps its drawing: everything drawn goes into a persistent
// image, which the widget shows. At a new size the box redraws its drawing
// with the redraw it was given (a failing redraw keeps what it drew); without
// one the old drawing is stretched to the new size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ImageSurface& Surface() { return surface_; }
    const QImage& Image() const { return surface_.Image(); }
    void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageSurface surface_;
    std::function<void()> redraw_;
};

// A rounded rectangle with a fill and a border, drawn behind the controls it frames.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    ShapeControl(const QColor& fill, const QColor& border, int borderWidth,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_, border_;
    int borderWidth_;
};

// A horizontal line of a colour and a width in pixels between two x positions.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(const QColor& colour, int width, QWidget* parent = nullptr);
    // x1, x2 and y in twips of the parent.
    void SetLine(double x1, double x2, double y);
    double X1() const { return x1_; }
    double X2() const { return x2_; }
    double Y() const { return y_; }
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int width_;
    double x1_ = 0, x2_ = 0, y_ = 0;
};
