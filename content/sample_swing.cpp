/*
 * Renders each sample swing into a video and a matching enciphered swing data file. WriteSample
 * builds the model and a renderer, adds one rendered frame per capture instant to the encoder,
 * then builds the header and the noisy records from the same renderer and passes both to
 * SwingDataFileText. The frame times (n - 1) / kCaptureRate, numbered from 1, tie RecordCount,
 * RecordAt and LastRecordBefore to the loops.
 */
#include "content/sample_swing.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

constexpr double kNoise = 0.5; // pixels, standard deviation

// Rounds to the nearest tenth, the precision the records are written with: 12.36 becomes 12.4.
double tenth(double value) {
    return std::round(value * 10.0) / 10.0;
}

// Normal deviates from a fixed-seed engine, identical on every platform.
class Noise {
public:
    explicit Noise(unsigned seed) : engine_(seed) {}
    // Box-Muller: each pair of uniform draws gives two independent normal deviates, and the second
    // is kept for the next call.
    double next() {
        if (spare_) {
            spare_ = false;
            return stored_;
        }
        // Adding a half before scaling keeps u strictly inside (0, 1), so log(u) stays finite.
        const double u = (double(engine_()) + 0.5) / 4294967296.0;
        const double v = (double(engine_()) + 0.5) / 4294967296.0;
        const double r = std::sqrt(-2.0 * std::log(u));
        stored_ = r * std::sin(2.0 * M_PI * v);
        spare_ = true;
        return r * std::cos(2.0 * M_PI * v);
    }

private:
    std::mt19937 engine_;
    bool spare_ = false;
    double stored_ = 0;
};

} // namespace

std::vector<SampleSwing> SampleSwings() {
    return {
        {"golfswing1", TourDriverSwing(), VideoEncoder::Format::Mpeg1, 30, 1},
        {"golfswing2", CastingAmateurSwing(), VideoEncoder::Format::Mpeg1, 30, 2},
        {"golfswing3", TourIronSwing(), VideoEncoder::Format::Avi, kCaptureRate, 3},
    };
}

// Counts the frames within the duration, including the one at time zero, capped at kMostRecords; a
// 1.5 s swing gives 181.
int RecordCount(const SwingModel& model) {
    return std::min(kMostRecords, int(std::floor(model.Parameters().duration * kCaptureRate)) + 1);
}

int RecordAt(double time) {
    return int(std::lround(time * kCaptureRate)) + 1;
}

// At 0.505 s, which is 60.6 frames in, RecordAt rounds to record 62 and this floors to 61.
int LastRecordBefore(double time) {
    return int(std::floor(time * kCaptureRate)) + 1;
}

std::vector<SwingDataRecord> DigitisedRecords(const GolferRenderer& renderer, int count,
                                              unsigned seed) {
    Noise noise(seed);
    // The noise is drawn x then y for the hands, club head and shoulder in turn, so the seed fixes
    // every record.
    auto digitise = [&noise](QPointF p) {
        return QPointF(tenth(p.x() + kNoise * noise.next()), tenth(p.y() + kNoise * noise.next()));
    };
    std::vector<SwingDataRecord> records;
    for (int n = 1; n <= count; ++n) {
        const double time = double(n - 1) / kCaptureRate;
        const GolferRenderer::Tracked tracked = renderer.TrackedAt(time);
        SwingDataRecord r;
        r.time = time;
        r.hands = digitise(tracked.hands);
        r.clubHead = digitise(tracked.clubHead);
        r.leadShoulder = digitise(tracked.leadShoulder);
        // A tenth of a pixel keeps the point on the written grid, and tenth rounds the sum back
        // onto it.
        for (QPointF* p : {&r.clubHead, &r.leadShoulder})
            if (p->x() == r.hands.x())
                p->setX(tenth(p->x() + 0.1));
        records.push_back(r);
    }
    return records;
}

SwingDataHeader SampleHeader(const SampleSwing& sample, const SwingModel& model,
                             const GolferRenderer& renderer, int count) {
    const SwingParameters& p = model.Parameters();
    SwingDataHeader header;
    // Pixels per metre against 1.0: a pixel distance divided by scaleRaw and multiplied by
    // scaleReal gives metres.
    header.scaleRaw = renderer.PixelsPerMetre();
    header.scaleReal = 1.0;
    header.swingTopFrame = RecordAt(model.TopTime());
    // The graphs end at impact, or where the club head first passes under the
    // hands if that comes sooner (a casting swing): there the single view's
    // wrist angle turns a quadrant at once.
    int end = std::min(LastRecordBefore(model.ImpactTime()), count - 10);
    // Scans forward from the top and ends one record before the first one where the club head's y
    // exceeds the hands' y with its x at or beyond theirs.
    for (int n = header.swingTopFrame; n <= end; ++n) {
        const GolferRenderer::Tracked tracked = renderer.TrackedAt(double(n - 1) / kCaptureRate);
        if (tracked.clubHead.y() > tracked.hands.y() && tracked.clubHead.x() >= tracked.hands.x()) {
            end = n - 1;
            break;
        }
    }
    header.endFrame = end;
    const bool avi = sample.format == VideoEncoder::Format::Avi;
    header.labels = {
        "Golfer: " + p.golfer,
        "Club: " + p.club,
        QString("Camera: %1 frames per second, face-on").arg(kCaptureRate),
        QString("Video: %1 at %2 frames per second")
            .arg(avi ? "AVI" : "MPEG-1")
            .arg(sample.playbackRate),
        "Date: 2026-11-14",
        "Points: P1 hands, P2 club head, P3 lead shoulder",
        "Units: picture pixels, scale to metres",
        "Origin: Kinetra double pendulum model",
    };
    return header;
}

void WriteSample(const SampleSwing& sample, const QString& folder, const QByteArray& key) {
    const SwingModel model(sample.swing);
    const GolferRenderer renderer(model, kSampleVideoSize);
    const int count = RecordCount(model);
    const bool avi = sample.format == VideoEncoder::Format::Avi;
    const QString base = folder + "/" + sample.baseName;

    // Frames are spaced at the capture rate but stored at playbackRate, so a 30 fps sample plays
    // four times slower than the swing.
    VideoEncoder video(base + (avi ? ".avi" : ".mpg"), sample.format, kSampleVideoSize,
                       sample.playbackRate);
    for (int n = 1; n <= count; ++n)
        video.Add(renderer.Render(double(n - 1) / kCaptureRate, GolferRenderer::Style::Scene));
    video.Finish();

    const QByteArray text = SwingDataFileText(key, SampleHeader(sample, model, renderer, count),
                                              DigitisedRecords(renderer, count, sample.seed));
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial data file.
    QSaveFile file(base + ".sdt");
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error("Cannot write " + file.fileName().toStdString());
}
