#include "video/export_frame.h"

#include "common/program_error.h"
#include "video/video_source.h"

#include <QImage>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "kinetra-export frame: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int ExportFrameCommand(const QStringList& args) {
    if (args.size() != 3)
        return fail("usage: kinetra-export frame VIDEO N OUT.png");
    bool whole = false;
    const int frame = args[1].toInt(&whole);
    if (!whole)
        return fail(QString("\"%1\" is not a frame number").arg(args[1]));
    try {
        VideoSource source(args[0]);
        if (!source.Frame(frame).save(args[2], "PNG"))
            return fail(QString("cannot write \"%1\"").arg(args[2]));
    } catch (const ProgramError& e) {
        return fail(e.Description());
    }
    return 0;
}
