#pragma once

#include <QWidget>

class VideoPanel;

// The start window (caption "Form1"): plays the intro, centred on the screen
// without a border, and reports its end once. An intro that is missing or
// cannot be played counts as ended at once; Escape or a click skips it.
class frmStart : public QWidget {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);

    VideoPanel* MediaPlayer1;

signals:
    void IntroEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void MediaPlayer1_EndOfVideo();
    bool ended_ = false;
};
