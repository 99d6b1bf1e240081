// kinetra-export: command-line access to what the views compute, for stills
// and for checking results against other tools.
//   kinetra-export frame VIDEO N OUT.png
//   kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] [--graphs DIR] [--summary]
// Each command lives beside the code it exports and is declared as
//   int ExportFrameCommand(const QStringList& args);  // video/export_frame.h
//   int ExportSwingCommand(const QStringList& args);  // single_view/export_swing.h
// where args are the words after the command name; the result is the exit status.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#if __has_include("video/export_frame.h")
#include "video/export_frame.h"
#define KINETRA_EXPORT_FRAME 1
#endif
#if __has_include("single_view/export_swing.h")
#include "single_view/export_swing.h"
#define KINETRA_EXPORT_SWING 1
#endif

namespace {
int usage() {
    std::fputs("usage: kinetra-export frame VIDEO N OUT.png\n"
               "       kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] "
               "[--graphs DIR] [--summary]\n",
               stderr);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // Painting graphs and pictures needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
#ifdef KINETRA_EXPORT_FRAME
    if (command == "frame")
        return ExportFrameCommand(args);
#endif
#ifdef KINETRA_EXPORT_SWING
    if (command == "swing")
        return ExportSwingCommand(args);
#endif
    return usage();
}
