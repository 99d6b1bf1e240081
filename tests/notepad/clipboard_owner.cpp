// Test helper: owns the X clipboard with the given text until it is ended, as
// Kinetra's "Memo Pad" leaves the notes file path there for Notara.
#include <QClipboard>
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(argv[1]));
    return application.exec();
}
