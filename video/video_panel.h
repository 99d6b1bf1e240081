#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The panel every view shows its videos in. Positions are frames: Position n
// shows frame n (0-based), Duration is the number of frames.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget* parent = nullptr);
    ~VideoPanel() override;

    // Opens a file in place of any earlier one. A file that cannot be opened
    // leaves the panel without a video; nothing is reported.
    void LoadVideo(const QString& path);
    bool HasVideo() const;

    // Without a video these fail with the general failure (ProgramError 0x80004005).
    void Play();
    void Stop();
    double Position() const;
    void SetPosition(double position); // outside 0..Duration-1: error, nothing changes
    double Duration() const;

    void SetPlayerMode(int mode);
    void SetMarkerColour(const QColor& colour);
    // Starts playing by itself after each LoadVideo (the intro does).
    void SetAutoStart(bool autoStart);

signals:
    void EndOfVideo(int result);
    void PositionChanged(double oldPosition, double newPosition);
    // button: Qt::MouseButton value; shift: Qt::KeyboardModifiers value;
    // x, y in twips from the panel's top left corner.
    void PointerDown(int button, int shift, double x, double y);
    void PointerMove(int button, int shift, double x, double y);

private:
    bool autoStart_ = false;
};
