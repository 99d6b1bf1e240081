// kinetra-export: command-line access to what the views compute, for stills
// and for checking results against other tools.
//   kinetra-export frame VIDEO N OUT.png
//   kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] [--graphs DIR [--fit]] ...
// Each command lives beside the code it exports; it takes the words after the
// command name and gives the exit status.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "common/command_line.h"
#include "kinetra_version.h"
#include "single_view/export_swing.h"
#include "video/export_frame.h"

namespace {

const char* const kUsage =
    "usage: kinetra-export frame VIDEO N OUT.png\n"
    "       kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] [--graphs DIR [--fit]] "
    "[--summary] [--force]\n"
    "       kinetra-export --help | --version\n"
    "\n"
    "frame  writes frame N (from 0) of a video as the panel shows it\n"
    "swing  reads a swing data file; --summary prints its header, --csv writes the\n"
    "       kinematics, --graphs writes the six graphs (--fit: scales that hold\n"
    "       every value); exits 1 when the window would show an error\n"
    "\n"
    "Exit status: 0 done, 1 failed (the message names the file), 2 usage error.\n";

int usageError(const char* why) {
    std::fprintf(stderr, "kinetra-export: %s\n%s", why, kUsage);
    return ExitStatus::Usage;
}

} // namespace

int main(int argc, char** argv) {
    // Painting graphs and pictures needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usageError("no command given");
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || args.contains("--help") || args.contains("-h")) {
        std::fputs(kUsage, stdout);
        return ExitStatus::Success;
    }
    if (command == "--version") {
        std::printf("kinetra-export %s\n", KINETRA_VERSION_TEXT);
        return ExitStatus::Success;
    }
    if (command == "frame")
        return ExportFrameCommand(args);
    if (command == "swing")
        return ExportSwingCommand(args);
    return usageError("unknown command");
}
