/*
 * Plays the intro video in a borderless black window centred on the primary screen. It announces
 * the end through IntroEnded exactly once, guarded by ended_. The video's end, a pointer press on
 * the video, Escape and a click on the window all lead to the same handler. When no video loads,
 * the end is queued on the event loop, so that listeners connected after construction still
 * receive it.
 */
#include "app/frm_start.h"

#include "shell/app_context.h"
#include "video/video_panel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

frmStart::frmStart(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), MediaPlayer1(new VideoPanel(this)) {
    setWindowTitle("Form1");
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MediaPlayer1);

    connect(MediaPlayer1, &VideoPanel::EndOfVideo, this, &frmStart::MediaPlayer1_EndOfVideo);
    connect(MediaPlayer1, &VideoPanel::PointerDown, this, &frmStart::MediaPlayer1_EndOfVideo);
    MediaPlayer1->SetAutoStart(true);
    MediaPlayer1->LoadVideo(AppFile("Kinetra_start.mpg"));
    if (!MediaPlayer1->HasVideo()) {
        // Reported from the event loop, as a real end would be.
        QTimer::singleShot(0, this, &frmStart::MediaPlayer1_EndOfVideo);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The shipped intro is 4:3; it takes at most half the screen's height.
        const QRect area = screen->geometry();
        const QSize size =
            QSize(4, 3).scaled(area.width() / 2, area.height() / 2, Qt::KeepAspectRatio);
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
    show();
}

void frmStart::MediaPlayer1_EndOfVideo() {
    // Any later skip or end after the first does nothing.
    if (ended_)
        return;
    ended_ = true;
    hide();
    emit IntroEnded();
}

void frmStart::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        MediaPlayer1_EndOfVideo();
    else
        QWidget::keyPressEvent(event);
}

void frmStart::mousePressEvent(QMouseEvent*) {
    MediaPlayer1_EndOfVideo();
}
