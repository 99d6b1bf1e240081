#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class VideoSource;

// The panel every view shows its videos in. Positions are frames: Position n
// shows frame n (0-based), Duration is the number of frames.
//
// Decoding runs on a worker thread of the panel; Position changes at once when
// written, the picture follows when decoded. Notifications are queued events
// on the user-interface thread, in the order of their causes; those of a video
// since replaced are dropped.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget* parent = nullptr);
    ~VideoPanel() override;

    // Opens a file in place of any earlier one. A file that cannot be opened
    // leaves the panel without a video; nothing is reported.
    //
    // The frame index is read on the worker. Meanwhile the window repaints and
    // timers run, but user input waits until LoadVideo returns; the panel has
    // no video, shows the busy pointer and, after two seconds, how far the
    // reading has come. A LoadVideo called meanwhile (from a timer) fails with
    // the general failure. The panel may be deleted meanwhile; LoadVideo then
    // returns at once.
    void LoadVideo(const QString& path);
    bool HasVideo() const;

    // Without a video these fail with the general failure (ProgramError 0x80004005).
    void Play();
    void Stop();
    double Position() const;
    void SetPosition(double position); // outside 0..Duration-1: error, nothing changes
    double Duration() const;
    bool IsPlaying() const;

    void SetPlayerMode(int mode);
    void SetMarkerColour(const QColor& colour);
    QColor MarkerColour() const { return marker_; }
    // Starts playing by itself after each LoadVideo (the intro does).
    void SetAutoStart(bool autoStart);

    // The frame on screen (-1 before the first picture arrives) and its picture.
    int ShownFrame() const;
    QImage ShownPicture() const;
    // Frames playback skipped because they were due before they were ready.
    int DroppedFrames() const;

    // Runs on the worker as the index reads the file (bytes read, file size);
    // tests slow the index down with it.
    using IndexObserver = std::function<void(qint64 read, qint64 size)>;
    void SetIndexObserver(IndexObserver observer);

signals:
    void EndOfVideo(int result);
    void PositionChanged(double oldPosition, double newPosition);
    // button: Qt::MouseButton value; shift: Qt::KeyboardModifiers value;
    // x, y in twips from the panel's top left corner.
    void PointerDown(int button, int shift, double x, double y);
    void PointerMove(int button, int shift, double x, double y);
    // A new picture is on screen (frame number); for windows that draw over it.
    void FrameShown(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Worker;
    struct Opening;
    void indexRead(quint64 generation, int steps);
    void indexDone(quint64 generation, std::shared_ptr<VideoSource> source);
    void showIndexProgress(const QString& path);
    void requireVideo() const;
    void stopPlaying();
    void startPlaying();
    void showFrame(int frame, const QImage& picture);
    QRectF pictureRect() const;

    std::unique_ptr<Worker> worker_;
    std::shared_ptr<VideoSource> source_;
    Opening* opening_ = nullptr; // while LoadVideo waits for the index
    quint64 generation_ = 0;     // which loaded video a decoded picture belongs to
    quint64 seekSerial_ = 0;
    quint64 playSession_ = 0; // non-zero while playing
    int position_ = 0;
    int shownFrame_ = -1;
    QImage picture_;
    double aspect_ = 4.0 / 3.0;
    QColor marker_;
    int playerMode_ = 0;
    bool autoStart_ = false;
};
