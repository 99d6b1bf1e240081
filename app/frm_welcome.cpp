/*
 * Computes where the welcome window and its picture go from the screen size, and builds the black
 * welcome window showing the stored welcome picture.
 */
#include "app/frm_welcome.h"

#include "common/picture_control.h"
#include "common/twips.h"
#include "shell/frm_dummy.h"

WelcomeLayout welcomeLayout(const QSizeF& screen) {
    const double width = 0.75 * screen.width();
    const double height = 0.36 * screen.width();
    const QRectF window(QPointF(0, 0), screen);
    // Dividing the height by 1.75 rather than 2 lifts the picture above the centre. A 19200x14400
    // screen gives a 14400x6912 picture at left 2400 and top about 3250.
    return {window, QRectF(window.width() / 2 - width / 2, window.height() / 2 - height / 1.75,
                           width, height)};
}

frmWelcome::frmWelcome(QWidget* parent) : QWidget(parent), ImgWelcome(new PictureControl(this)) {
    setWindowTitle("Main");
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const WelcomeLayout layout = welcomeLayout(screenSizeTwips());
    const QRectF& w = layout.window;
    const QRectF& p = layout.picture;
    windowRect_ = twipRect(w.left(), w.top(), w.width(), w.height());
    resize(windowRect_.size());
    ImgWelcome->setGeometry(twipRect(p.left(), p.top(), p.width(), p.height()));
    // Without the picture store the picture stays empty.
    if (const frmDummy* store = frmDummy::Instance())
        ImgWelcome->setPicture(&store->ImgWelcome, 1);
}
