#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Small clips made with the ffmpeg command. Every frame carries its own number
// as a pattern of 16x16 cells (a white cell is a set bit), so a picture tells
// which frame it is.
namespace clips {

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;

// The pattern filter for frames kWidth x kHeight.
QString numberPattern();

// Runs ffmpeg with the pattern source of `frames` frames at 25 per second,
// then `encode`, writing dir/name. Returns the file's path; a failed ffmpeg
// run is a test failure.
QString make(const QTemporaryDir& dir, const QString& name, int frames, const QStringList& encode,
             const QString& extraFilter = QString());

// Runs a program to its end and returns what it printed; a failure to run
// or a non-zero exit is a test failure.
QString run(const QString& program, const QStringList& arguments);

// Frames ffprobe counts by decoding the file.
int probeFrameCount(const QString& path);

// The number a picture of the pattern carries (upright, kWidth x kHeight), or
// -1 when the picture is not one of them.
int frameNumber(const QImage& image);

} // namespace clips
