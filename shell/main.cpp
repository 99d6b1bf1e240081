/*
 * Starts the application: it records the executable's folder in the shared app context and shows
 * an empty, maximised main window until the event loop ends.
 */
#include "shell/app_context.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName("Kinetra");
    app().AppPath = QCoreApplication::applicationDirPath();
    QMainWindow window;
    window.setWindowTitle("Motionix");
    window.showMaximized();
    return application.exec();
}
