#pragma once

#include <QImage>
#include <QString>
#include <memory>

// Writes pictures into a video file with FFmpeg, bit-exact: the same pictures
// give the same bytes at every run. Failures throw std::runtime_error.
class VideoEncoder {
public:
    enum class Format {
        Mpeg1, // MPEG-1 video in an MPEG program stream (.mpg)
        Avi,   // MPEG-4 Part 2 video in AVI
    };

    VideoEncoder(const QString& path, Format format, QSize size, int framesPerSecond);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    void Add(const QImage& picture);
    // Flushes the encoder and closes the file; without it the file is incomplete.
    void Finish();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
