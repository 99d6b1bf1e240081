#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName("Notara");
    QMainWindow window;
    window.setWindowTitle("Kinetra Notepad");
    window.show();
    return application.exec();
}
