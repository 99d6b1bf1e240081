#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class ImageList;

// A picture control: shows one picture of an image list (or a plain image)
// stretched to its size, and reports the mouse in twips from its top left
// corner. Buttons made of pictures swap the shown image on press and release.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    // Shows picture n of list; the list must outlive the control.
    void setPicture(const ImageList* list, int n);
    void setImage(const QImage& image);
    void clearPicture();

    const ImageList* pictureList() const { return list_; }
    int pictureNumber() const { return number_; }

signals:
    void mousePressed(Qt::MouseButton button, double xTwips, double yTwips);
    void mouseMoved(Qt::MouseButtons buttons, double xTwips, double yTwips);
    void mouseReleased(Qt::MouseButton button, double xTwips, double yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const ImageList* list_ = nullptr;
    int number_ = 0;
    QImage image_;
};

// A click on a picture button: the left button released over the control it was pressed
// on. A release alone is no click: What's This help takes the press of the click that
// asks for a control's topic and lets its release through.
void OnClick(PictureControl* control, std::function<void()> handler);
