/*
 * Draws one picture of an image list over the window at a twips rectangle and an opacity. Each
 * setter stores its value and schedules a repaint, and the rectangle is converted to pixels only
 * when painting.
 */
#include "model_view/model_overlay.h"

#include "common/image_list.h"
#include "common/twips.h"

#include <QPainter>
#include <algorithm>

ModelOverlay::ModelOverlay(QWidget* window) : QWidget(window) {
    setObjectName("ImgModel");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ModelOverlay::SetPicture(const ImageList* list, int n) {
    list_ = list;
    number_ = n;
    update();
}

void ModelOverlay::SetModelRect(const QRectF& twips) {
    rect_ = twips;
    update();
}

void ModelOverlay::SetOpacity(double opacity) {
    // A value of 0 or below still leaves the model faintly visible at 0.1, and 1.5 becomes 1.
    opacity_ = std::clamp(opacity, 0.1, 1.0);
    update();
}

void ModelOverlay::paintEvent(QPaintEvent*) {
    // Picture numbers are 1-based. The initial 0 and Count()+1 draw nothing, as does an empty
    // rectangle.
    if (!list_ || number_ < 1 || number_ > list_->Count() || rect_.width() <= 0 ||
        rect_.height() <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = twipsToPixels(rect_);
    list_->Paint(number_, painter, target);
}
