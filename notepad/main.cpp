#include "common/message_box.h"
#include "notepad/main_form.h"

#include <QApplication>

// Module1's start routine: load the frame (placement, the clipboard's document, the
// font boxes), then show it.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Notara"));
    application.setQuitOnLastWindowClosed(false);
    setProgramTitle(QStringLiteral("Notara"));
    fMainform form;
    form.show();
    return application.exec();
}
