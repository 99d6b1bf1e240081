#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <vector>

enum class DrawStyle { Solid, Dot };

// A picture that keeps its drawing, drawn in a user scale set by its edges:
// lines in a foreground colour or a given one, solid or dotted, a line width
// in pixels, and text written at the current position.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Erases the drawing; the text position goes back to the top left corner.
    void Cls();
    // The values at the left, top, right and bottom edges.
    void Scale(double left, double top, double right, double bottom);
    double ScaleLeft() const { return left_; }
    double ScaleTop() const { return top_; }
    double ScaleRight() const { return right_; }
    double ScaleBottom() const { return bottom_; }

    void SetDrawStyle(DrawStyle style) { style_ = style; }
    DrawStyle GetDrawStyle() const { return style_; }
    void SetDrawWidth(int pixels) { width_ = pixels; }
    int DrawWidth() const { return width_; }
    void SetForeColor(const QColor& colour) { foreColor_ = colour; }
    QColor ForeColor() const { return foreColor_; }

    // Top left corner of the next text.
    double CurrentX = 0;
    double CurrentY = 0;

    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor& colour);

    // Writes text at the current position in the foreground colour. The
    // position then moves to the start of the next text line, or, with
    // stayOnLine, just past the text on the same line.
    void Print(const QString& text, bool stayOnLine = false);

    // Size of a text in the user scale, as magnitudes.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // A point of the user scale in pixels of the surface, and back.
    QPointF ToPixels(QPointF point) const;
    QPointF FromPixels(QPointF pixel) const;

protected:
    virtual QSize PixelSize() const = 0;
    virtual QSizeF TextPixelSize(const QString& text) const = 0;
    virtual void PaintClear() = 0;
    // Coordinates in the user scale.
    virtual void PaintLine(QPointF from, QPointF to, const QColor& colour, int width,
                           DrawStyle style) = 0;
    virtual void PaintText(QPointF topLeft, const QString& text, const QColor& colour) = 0;

private:
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool scaled_ = false;
    DrawStyle style_ = DrawStyle::Solid;
    int width_ = 1;
    QColor foreColor_ = Qt::black;
};

// The painter: draws into a persistent image with a white background.
class ImageSurface : public DrawingSurface {
public:
    explicit ImageSurface(QSize size = QSize(1, 1), const QFont& font = QFont());
    // The image at another size, the drawing stretched to it until it is redrawn.
    void Resize(QSize size);
    const QImage& Image() const { return image_; }
    void SetFont(const QFont& font) { font_ = font; }

protected:
    QSize PixelSize() const override { return image_.size(); }
    QSizeF TextPixelSize(const QString& text) const override;
    void PaintClear() override;
    void PaintLine(QPointF from, QPointF to, const QColor& colour, int width,
                   DrawStyle style) override;
    void PaintText(QPointF topLeft, const QString& text, const QColor& colour) override;

private:
    QImage image_;
    QFont font_;
};

// The recorder: keeps what was drawn since the last Cls, in user units, with
// fixed text metrics, so that tests can read it.
class RecordingSurface : public DrawingSurface {
public:
    struct RecordedLine {
        QPointF from, to;
        QColor colour;
        int width;
        DrawStyle style;
    };
    struct RecordedText {
        QPointF topLeft;
        QString text;
        QColor colour;
    };

    static constexpr double kCharWidth = 7;   // pixels
    static constexpr double kTextHeight = 15; // pixels

    explicit RecordingSurface(QSize size = QSize(600, 600)) : size_(size) {}

    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;
    int clears = 0;

    // The recorded text, or null.
    const RecordedText* FindText(const QString& text) const;

protected:
    QSize PixelSize() const override { return size_; }
    QSizeF TextPixelSize(const QString& text) const override {
        return {kCharWidth * double(text.size()), kTextHeight};
    }
    void PaintClear() override;
    void PaintLine(QPointF from, QPointF to, const QColor& colour, int width,
                   DrawStyle style) override;
    void PaintText(QPointF topLeft, const QString& text, const QColor& colour) override;

private:
    QSize size_;
};
