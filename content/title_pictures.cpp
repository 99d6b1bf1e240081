/*
 * Produces the model golfer's still pictures and the intro video from the tour driver swing.
 * ModelImageTimes samples the swing, sums arm and club motion between samples and picks times
 * evenly spaced in that sum. ModelImages renders a figure at each of those times, and
 * WriteModelImages saves them as numbered PNGs plus a resource list. IntroFrame paints one title
 * frame, and WriteIntro sends every intro frame through a VideoEncoder before calling Finish.
 */
#include "content/title_pictures.h"

#include "content/golfer_renderer.h"
#include "content/video_encoder.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>

namespace {

constexpr QSize kIntroSize(640, 480);
constexpr QSize kModelSize(480, 360);

// Summed absolute change of the arm and club values between two states; pictures are spaced by the
// running total of this.
double motion(const SwingState& a, const SwingState& b) {
    return std::abs(b.arm - a.arm) + std::abs(b.club - a.club);
}

} // namespace

std::vector<double> ModelImageTimes(const SwingModel& model, int count) {
    const SwingParameters& p = model.Parameters();
    const double start = p.addressHold, end = p.duration;
    // travelled[j] is the motion summed over the first j of 4000 equal time steps, so it has 4001
    // entries, starts at 0 and never decreases.
    const int steps = 4000;
    std::vector<double> travelled{0.0};
    SwingState previous = model.At(start);
    for (int i = 1; i <= steps; ++i) {
        const SwingState state = model.At(start + (end - start) * i / steps);
        travelled.push_back(travelled.back() + motion(previous, state));
        previous = state;
    }
    std::vector<double> times;
    int i = 0;
    for (int k = 0; k < count; ++k) {
        // Picture k wants the share k/(count-1) of all motion, so the first lands at address and
        // the last at the end; count has to be at least two.
        const double wanted = travelled.back() * k / (count - 1);
        // i never moves back, so all pictures together scan the samples only once.
        while (i < steps && travelled[i + 1] < wanted)
            ++i;
        const double span = travelled[std::min(i + 1, steps)] - travelled[i];
        // With travelled[i] 2.0, travelled[i+1] 2.5 and wanted 2.2, share is 0.4 and the time is
        // start + (end - start) * (i + 0.4) / 4000; a motionless step gives share 0.
        const double share = span > 0 ? (wanted - travelled[i]) / span : 0.0;
        times.push_back(start + (end - start) * (i + std::min(1.0, share)) / steps);
    }
    return times;
}

std::vector<QImage> ModelImages(QSize size) {
    const SwingModel model(TourDriverSwing());
    const GolferRenderer renderer(model, size);
    std::vector<QImage> images;
    for (double time : ModelImageTimes(model, kModelImageCount))
        images.push_back(renderer.Render(time, GolferRenderer::Style::Figure));
    return images;
}

void WriteModelImages(const QString& folder) {
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/model\">\n";
    const std::vector<QImage> images = ModelImages(kModelSize);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QString name = QString("model_%1.png").arg(i + 1, 2, 10, QChar('0'));
        QSaveFile file(folder + "/" + name);
        // QSaveFile replaces the file only on commit; a failed open, save or commit throws with
        // the file name.
        if (!file.open(QIODevice::WriteOnly) || !images[i].save(&file, "PNG") || !file.commit())
            throw std::runtime_error("Cannot write " + file.fileName().toStdString());
        qrc += "    <file>" + name.toLatin1() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile file(folder + "/model_images.qrc");
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc) != qrc.size() || !file.commit())
        throw std::runtime_error("Cannot write " + file.fileName().toStdString());
}

QImage IntroFrame(const SwingModel& model, int frame, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRadialGradient background(QPointF(size.width() * 0.65, size.height() * 0.45),
                               size.width() * 0.8);
    background.setColorAt(0, QColor(24, 74, 60));
    background.setColorAt(1, QColor(6, 22, 20));
    painter.fillRect(image.rect(), background);

    // The swing plays in slow motion over the first three seconds, then holds.
    const SwingParameters& p = model.Parameters();
    // At 25 frames a second the swing spans 75 frames, and timeAt caps the time at the duration,
    // so frames 75 to 89 hold the finish.
    const double swingFrames = kIntroRate * 3.0;
    auto timeAt = [&](double f) { return p.duration * std::min(1.0, f / swingFrames); };
    // At 640x480 the golfer square is 412 pixels and its corner sits at (215.2, 59.76), near the
    // bottom right.
    const int side = int(size.height() * 0.86);
    const GolferRenderer renderer(model, QSize(side, side));
    painter.save();
    painter.translate(size.width() - side - size.width() * 0.02, size.height() - side * 1.02);
    QPainterPath trail;
    // The trail joins 25 club-head positions from six frames back up to the current frame, oldest
    // first, and is drawn before the silhouette so the golfer covers it.
    const int trailSteps = 24;
    for (int i = 0; i <= trailSteps; ++i) {
        const QPointF head =
            renderer.TrackedAt(timeAt(frame - 6.0 * (trailSteps - i) / trailSteps)).clubHead;
        if (i == 0)
            trail.moveTo(head);
        else
            trail.lineTo(head);
    }
    painter.setPen(QPen(QColor(150, 220, 190, 110), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(trail);
    renderer.Paint(painter, timeAt(frame), GolferRenderer::Style::Silhouette,
                   QColor(226, 240, 232));
    painter.restore();

    QFont title("DejaVu Sans", 1, QFont::Bold);
    title.setPixelSize(size.height() / 7);
    painter.setFont(title);
    painter.setPen(QColor(245, 248, 246));
    const QRectF titleBox(size.width() * 0.06, size.height() * 0.08, size.width() * 0.6,
                          size.height() * 0.17);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, "Kinetra");

    // The subtitle's alpha rises from 90 at frame 10 to 255 at frame 30 and stays there.
    const double fade = std::clamp((frame - 10.0) / 20.0, 0.0, 1.0);
    QFont subtitle("DejaVu Sans", 1);
    subtitle.setPixelSize(size.height() / 22);
    painter.setFont(subtitle);
    painter.setPen(QColor(170, 214, 196, int(90 + 165 * fade)));
    painter.drawText(
        QRectF(titleBox.left() + 4, titleBox.bottom(), titleBox.width(), size.height() * 0.08),
        Qt::AlignLeft | Qt::AlignTop, "Golf swing biomechanics");
    painter.setPen(QPen(QColor(150, 220, 190, 200), 2));
    painter.drawLine(QPointF(titleBox.left() + 4, titleBox.top() - 6),
                     QPointF(titleBox.left() + 4 + size.width() * 0.12, titleBox.top() - 6));
    return image;
}

void WriteIntro(const QString& path) {
    const SwingModel model(TourDriverSwing());
    VideoEncoder video(path, VideoEncoder::Format::Mpeg1, kIntroSize, kIntroRate);
    for (int frame = 0; frame < kIntroFrames; ++frame)
        video.Add(IntroFrame(model, frame, kIntroSize));
    video.Finish();
}
