#include "common/message_box.h"
#include "notepad/main_form.h"
#include "notepad/open_rules.h"
#include "notepad/single_instance.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

// Module1's start routine: load the frame (placement, the first document, the font
// boxes), then show it. A file named on the command line is the first document;
// without one, the clipboard names it. When Notara already runs for this user,
// the file goes to that Notara instead.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Notara"));
    application.setQuitOnLastWindowClosed(false);
    setProgramTitle(QStringLiteral("Notara"));

    const QStringList arguments = application.arguments();
    const QString file =
        arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
    const QString handed =
        file.isEmpty() ? ClipboardNotesFile(QGuiApplication::clipboard()->text()).path : file;
    if (SingleInstance::HandOver(SingleInstance::UserName(), handed))
        return 0;

    SingleInstance instance;
    instance.Listen();
    fMainform form(file);
    QObject::connect(&instance, &SingleInstance::FileRequested, &form,
                     [&form](const QString& requested) {
                         if (requested.isEmpty()) {
                             form.activateWindow();
                             form.raise();
                         } else {
                             form.OpenFile(requested);
                         }
                     });
    form.show();
    return application.exec();
}
