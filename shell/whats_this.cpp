#include "shell/whats_this.h"

#include "common/failure.h"
#include "shell/app_context.h"
#include "shell/help_viewer.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWhatsThis>
#include <QWidget>

namespace {

const char* const kTopicProperty = "helpTopicNumber";

// Opens the topic of the control an event is for. Installed once on the
// application: in What's This mode the platform sends the clicked control a
// What's This event (and asks, as the pointer moves, whether it has help).
class WhatsThisFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::QueryWhatsThis:
        case QEvent::WhatsThis:
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
                return false;
        }
        const int topic = helpTopic(control);
        if (topic == 0)
            return false;
        event->accept();
        if (event->type() != QEvent::QueryWhatsThis) {
            QWhatsThis::leaveWhatsThisMode();
            // A missing help file ends the request quietly, like the Help menu.
            untilFailure(
                [topic] { OpenHelpTopic(AppFile(QStringLiteral("kinetra help.hlp")), topic); });
        }
        return true;
    }
};

void installFilter() {
    static QPointer<WhatsThisFilter> filter;
    if (!filter && qApp) {
        filter = new WhatsThisFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

void setHelpTopic(QWidget* control, int topicNumber) {
    control->setProperty(kTopicProperty, topicNumber);
    control->setWhatsThis(topicNumber == 0
                              ? QString()
                              : QStringLiteral("Click to read help topic %1.").arg(topicNumber));
    installFilter();
}

int helpTopic(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant topic = w->property(kTopicProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return 0;
}

void enterWhatsThisMode() {
    installFilter();
    QWhatsThis::enterWhatsThisMode();
}
