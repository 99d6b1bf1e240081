#pragma once

#include <QRectF>
#include <QWidget>

class ImageList;

// ImgModel: the model swing's picture, stretched to its rectangle in window twips and
// drawn over the video with its transparency. It covers the whole window and lets every
// mouse event through; the picture may lie partly outside the video, or be larger than
// it, and is clipped by the window only. Hidden, it draws nothing.
class ModelOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ModelOverlay(QWidget* window);

    // Picture n of list (which must outlive the overlay).
    void SetPicture(const ImageList* list, int n);
    int PictureNumber() const { return number_; }
    // Left, top, width and height in window twips; left and top may be negative.
    void SetModelRect(const QRectF& twips);
    QRectF ModelRect() const { return rect_; }
    // 0.1 to 1.
    void SetOpacity(double opacity);
    double Opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ImageList* list_ = nullptr;
    int number_ = 0;
    QRectF rect_;
    double opacity_ = 1;
};
