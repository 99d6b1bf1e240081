/*
 * Draws a single picture, either an ImageList entry or a plain image, stretched over the whole
 * widget, and re-emits mouse events with positions converted to twips. Each setter replaces the
 * previous source and schedules a repaint. OnClick builds a click out of the press and release
 * signals, using a flag that both connections share.
 */
#include "common/picture_control.h"

#include "common/image_list.h"
#include "common/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <memory>
#include <utility>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

// Only the pointer is stored, and the image is cleared so the list entry is the one source.
void PictureControl::setPicture(const ImageList* list, int n) {
    list_ = list;
    number_ = n;
    image_ = QImage();
    update();
}

void PictureControl::setImage(const QImage& image) {
    list_ = nullptr;
    number_ = 0;
    image_ = image;
    update();
}

void PictureControl::clearPicture() {
    list_ = nullptr;
    number_ = 0;
    image_ = QImage();
    update();
}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = rect();
    // A number outside the list's range draws nothing here instead of letting Paint throw. After
    // setPicture the image is empty, so nothing shows.
    if (list_ && number_ >= 1 && number_ <= list_->Count())
        list_->Paint(number_, painter, target);
    else if (!image_.isNull())
        painter.drawImage(target, image_);
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Positions are widget-relative pixels turned into twips, so a press outside the widget can
    // give negative or too-large values.
    emit mousePressed(event->button(), pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
}

void PictureControl::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseMoved(event->buttons(), pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseReleased(event->button(), pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
}

void OnClick(PictureControl* control, std::function<void()> handler) {
    // The flag is shared by both lambdas and lives as long as the connections. With the control as
    // the context object, both connections end when the control is destroyed.
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(control, &PictureControl::mousePressed, control,
                     [pressed](Qt::MouseButton button) {
                         if (button == Qt::LeftButton)
                             *pressed = true;
                     });
    QObject::connect(control, &PictureControl::mouseReleased, control,
                     [control, handler = std::move(handler), pressed](Qt::MouseButton button,
                                                                      double x, double y) {
                         // The exchange always clears the flag, so a press is used up by the first
                         // left release. A release without its own press is ignored.
                         if (button != Qt::LeftButton || !std::exchange(*pressed, false))
                             return;
                         // Qt delivers the release to the widget that got the press even when the
                         // pointer has moved off it, so the point is checked against the control's
                         // pixel size.
                         if (x >= 0 && y >= 0 && twipsToPixelsX(x) < control->width() &&
                             twipsToPixelsY(y) < control->height())
                             handler();
                     });
}
