#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

class QPainter;
class QSvgRenderer;

// A list of numbered pictures (numbered from 1), drawn stretched to whatever
// rectangle shows them. Vector pictures stay sharp at any size.
class ImageList {
public:
    void AddSvg(const QString& path); // a file or a Qt resource path
    void AddSvgData(const QByteArray& svg);
    void AddImage(const QImage& image);

    int Count() const { return int(pictures_.size()); }

    // Picture n (1..Count) stretched into target; other n is a subscript error.
    void Paint(int n, QPainter& painter, const QRectF& target) const;
    QPixmap Pixmap(int n, const QSize& size) const;

private:
    using Picture = std::variant<std::shared_ptr<QSvgRenderer>, QImage>;
    const Picture& picture(int n) const;
    std::vector<Picture> pictures_;
};
