/*
 * Holds a list of pictures numbered from 1, each either a vector renderer or a raster image, and
 * draws any of them stretched into a given rectangle. The three Add methods append in call order,
 * so a picture's number is its position in that order. Vector pictures are checked when added and
 * rejected with a ProgramError. Paint and Pixmap both go through picture(), so an out-of-range
 * number is reported the same way everywhere.
 */
#include "common/image_list.h"

#include "common/program_error.h"

#include <QPainter>
#include <QSvgRenderer>

void ImageList::AddSvg(const QString& path) {
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        throw ProgramError(ErrorNumber::FileNotFound, "Picture not found or unreadable: " + path);
    pictures_.emplace_back(std::move(renderer));
}

void ImageList::AddSvgData(const QByteArray& svg) {
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid())
        throw ProgramError(ErrorNumber::InvalidProcedureCall, "Invalid picture data");
    pictures_.emplace_back(std::move(renderer));
}

void ImageList::AddImage(const QImage& image) {
    pictures_.emplace_back(image);
}

// Numbers run from 1, so picture 1 is element 0; zero, negatives and numbers past Count() are a
// subscript error.
const ImageList::Picture& ImageList::picture(int n) const {
    if (n < 1 || n > Count())
        throw ProgramError(
            ErrorNumber::SubscriptOutOfRange,
            QString("Picture %1 does not exist (the list holds %2)").arg(n).arg(Count()));
    return pictures_[std::size_t(n - 1)];
}

void ImageList::Paint(int n, QPainter& painter, const QRectF& target) const {
    const Picture& p = picture(n);
    // The aspect mode is set on the shared renderer each time, so the vector picture fills the
    // whole target whatever its own proportions.
    if (const auto* svg = std::get_if<std::shared_ptr<QSvgRenderer>>(&p)) {
        (*svg)->setAspectRatioMode(Qt::IgnoreAspectRatio);
        (*svg)->render(&painter, target);
    } else {
        // The save and restore keep the smooth-scaling hint from staying on the caller's painter.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, std::get<QImage>(p));
        painter.restore();
    }
}

QPixmap ImageList::Pixmap(int n, const QSize& size) const {
    QPixmap pixmap(size);
    // The transparent fill keeps the see-through parts of a vector picture see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Paint(n, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
