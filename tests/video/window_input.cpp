#include "window_input.h"

#include <QEvent>
#include <QPointF>
#include <QWidget>
#include <QWindow>

// Qt's window system entry point, as QtGui exports it. Its header comes only
// with Qt's private headers, which the project does not install; this is the
// part of the class used here, declared as Qt 6.4 declares it.
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
};

namespace window_input {

void queueClick(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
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
