#pragma once

#include <QPoint>

class QWidget;

// Mouse input queued the way a window system queues it, to be delivered by a
// later turn of the event loop; an event loop that excludes user input leaves
// it queued. QTest delivers its input at once and cannot show that.
namespace window_input {

// A left click at `at` in the widget, which must be shown as a window.
void queueClick(QWidget* widget, QPoint at);

} // namespace window_input
