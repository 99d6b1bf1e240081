/*
 * Keeps the program title and an optional message recorder in function-local statics, and shows a
 * modal OK box unless a recorder is set.
 */
#include "common/message_box.h"

#include <QApplication>

namespace {
QString& titleStore() {
    static QString title;
    return title;
}
MessageSink& sinkStore() {
    static MessageSink sink;
    return sink;
}
} // namespace

void setProgramTitle(const QString& title) {
    titleStore() = title;
}

QString programTitle() {
    // An unset or empty title falls back to the application name.
    return titleStore().isEmpty() ? QApplication::applicationName() : titleStore();
}

void setMessageSink(MessageSink sink) {
    sinkStore() = std::move(sink);
}

void showMessage(QWidget* parent, const QString& title, const QString& text,
                 QMessageBox::Icon icon) {
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    // A set recorder receives the message instead of the box, and nothing blocks.
    if (sinkStore()) {
        sinkStore()({shownTitle, text, icon});
        return;
    }
    QMessageBox box(icon, shownTitle, text, QMessageBox::Ok, parent);
    box.exec();
}
