/*
 * Posts a left press and then a release through the window system interface at the same point, so
 * both wait in the event queue instead of reaching the widget at once.
 */
#include "window_input.h"

#include <QEvent>
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace window_input {

void queueClick(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    // Window events carry coordinates in the top-level window, so the widget's point is mapped
    // there.
    const QPointF local = widget->mapTo(widget->window(), QPointF(at));
    const QPointF global = widget->mapToGlobal(QPointF(at));
    using Interface = QWindowSystemInterface;
    Interface::handleMouseEvent<Interface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
        Qt::NoModifier, Qt::MouseEventNotSynthesized);
    Interface::handleMouseEvent<Interface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
        Qt::NoModifier, Qt::MouseEventNotSynthesized);
}

} // namespace window_input
