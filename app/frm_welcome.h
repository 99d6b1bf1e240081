#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>

class PictureControl;

// Where the welcome window and its picture go, in the units of the screen size
// given: the window covers the screen's size from the frame's top left corner;
// the picture is 0.75 by 0.36 of the screen's width, centred across and a
// little above the middle.
struct WelcomeLayout {
    QRectF window;
    QRectF picture; // inside the window
};
WelcomeLayout welcomeLayout(const QSizeF& screen);

// The borderless black child window (caption "Main") that shows the welcome
// picture behind the views.
class frmWelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmWelcome(QWidget* parent = nullptr);

    // The window's size in pixels, from the screen as the layout gives it.
    QRect WindowRect() const { return windowRect_; }

    PictureControl* ImgWelcome;

private:
    QRect windowRect_;
};
