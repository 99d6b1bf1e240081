/*
 * Creates and reads test clips for the video tests. make runs ffmpeg on a black lavfi colour
 * source with a geq filter that paints the frame number N as white bits in a 4x3 grid of 16x16
 * cells. frameNumber decodes that grid from a picture, and probeFrameCount asks ffprobe how many
 * frames decode. Both go through run, which turns a failed or non-zero-exit process into a gtest
 * failure and an empty result.
 */
#include "clips.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace clips {

// Cell index b = floor(X/16) + 4*floor(Y/16) is lit when bit b of N is set. The escaped "\\,"
// keeps the commas inside the expression from splitting the filter chain. A 64x48 picture gives 12
// cells, enough for numbers up to 4095.
QString numberPattern() {
    // Bit b of the frame number lights cell (b % 4, b / 4).
    return "geq=lum='255*mod(floor(N/pow(2\\,floor(X/16)+4*floor(Y/16)))\\,2)':cb=128:cr=128";
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A timeout of 60 s or a non-zero exit code both count as failure, and the caller gets an
    // empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString make(const QTemporaryDir& dir, const QString& name, int frames, const QStringList& encode,
             const QString& extraFilter) {
    const QString path = dir.filePath(name);
    // The extra filter is chained after the pattern, so it acts on the numbered picture.
    const QString filter = numberPattern() + (extraFilter.isEmpty() ? "" : "," + extraFilter);
    QStringList args{"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QString("color=black:s=%1x%2:r=25").arg(kWidth).arg(kHeight),
                     "-frames:v",
                     QString::number(frames),
                     "-vf",
                     filter};
    args << encode << path;
    run("ffmpeg", args);
    return path;
}

int probeFrameCount(const QString& path) {
    const QString out =
        run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=nb_read_frames", "-of", "default=nw=1:nk=1", path});
    bool ok = false;
    const int count = out.trimmed().toInt(&ok);
    // The result is -1 when the output is not an integer, which includes the empty output of a
    // failed run.
    return ok ? count : -1;
}

int frameNumber(const QImage& image) {
    if (image.width() != kWidth || image.height() != kHeight)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 12; ++bit) {
        // Sampling the centre of each cell (+8) stays clear of edges smeared by compression. A
        // grey level above 160 is a set bit, 96 or below is clear, and anything in between rejects
        // the picture.
        const int x = (bit % 4) * 16 + 8;
        const int y = (bit / 4) * 16 + 8;
        const int lum = qGray(image.pixel(x, y));
        if (lum > 160)
            number |= 1 << bit;
        else if (lum > 96)
            return -1; // neither black nor white: a damaged or blended picture
    }
    return number;
}

} // namespace clips
