#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// A video file opened for frame-exact access. Opening demuxes the whole file
// once into a frame index, so the frame count is exact even where the
// container stores none. Frame n is the n-th frame in presentation order,
// whatever the spacing of its timestamps.
//
// Not thread-safe: one thread at a time (the panel's worker) uses it.
class VideoSource {
public:
    // Decoded frames kept by all videos together, and at first by each one.
    static constexpr std::size_t kDefaultCacheBudget = std::size_t(256) << 20;
    static void SetProgramCacheBudget(std::size_t bytes);

    // Called on the opening thread as the index reads the file: bytes read so
    // far and the file's size (0 when unknown). Returning false gives the
    // opening up with the general failure.
    using IndexProgress = std::function<bool(std::int64_t read, std::int64_t size)>;

    // ProgramError (file not found, or general failure with the reason) when the
    // file cannot be opened, holds no video stream, no decoder or no frame.
    explicit VideoSource(const QString& path, std::size_t cacheBudget = kDefaultCacheBudget,
                         const IndexProgress& progress = {});
    ~VideoSource();
    VideoSource(const VideoSource&) = delete;
    VideoSource& operator=(const VideoSource&) = delete;

    const QString& Path() const;
    int FrameCount() const;
    double FrameRate() const;
    // Seconds from frame 0 to the moment frame n is shown (its timestamp).
    double FrameTime(int n) const;
    // Clockwise degrees (0, 90, 180, 270) the stored picture is turned to be shown.
    int Rotation() const;
    // Size of the pictures Frame returns (rotation applied) and the width to
    // height ratio they are shown at (pixel aspect applied).
    QSize FrameSize() const;
    double DisplayAspect() const;

    // Frame n exactly, rotated upright, in QImage::Format_RGB32. ProgramError
    // (subscript out of range) outside 0..FrameCount()-1, general failure
    // when the frame cannot be decoded.
    QImage Frame(int n);
    // Decodes frame n into the cache without turning it into a picture (what
    // playback does for frames it drops). Same errors as Frame.
    void Prepare(int n);

    // Readies frames for stepping back from frame n, one decoded frame per call so
    // that the caller can serve requests in between: once fewer than half of the
    // kBackHorizon frames below n are cached, they are decoded again, from their key
    // frame on. False when there is nothing left to do; errors as Frame.
    static constexpr int kBackHorizon = 48;
    bool PrepareBefore(int n);

    bool IsCached(int n) const;
    // Bytes held by the frame cache now, and at most since opening.
    std::size_t CacheBytes() const;
    std::size_t PeakCacheBytes() const;

private:
    void requireFrame(int n) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};
