/*
 * Checks the frame command's three words, reads the frame through VideoSource and writes it as PNG
 * through a save file; each failure becomes one message on standard error and an exit status.
 */
#include "video/export_frame.h"

#include "common/command_line.h"
#include "common/program_error.h"
#include "video/video_source.h"

#include <QImage>
#include <QSaveFile>
#include <cstdio>

namespace {

int fail(const QString& message, int status = ExitStatus::Failure) {
    std::fprintf(stderr, "kinetra-export frame: %s\n", qPrintable(message));
    return status;
}

} // namespace

int ExportFrameCommand(const QStringList& args) {
    if (args.size() != 3)
        return fail("usage: kinetra-export frame VIDEO N OUT.png", ExitStatus::Usage);
    bool whole = false;
    // toInt sets whole only for a whole integer, so "3.5" is a usage error; a negative number is
    // not refused here.
    const int frame = args[1].toInt(&whole);
    if (!whole)
        return fail(QString("\"%1\" is not a frame number").arg(args[1]), ExitStatus::Usage);
    const QString& out = args[2];
    if (!out.endsWith(".png", Qt::CaseInsensitive))
        return fail(QString("\"%1\" does not end in .png, the only picture written").arg(out),
                    ExitStatus::Usage);
    // Refused before any writing, since committing the picture would replace the video.
    if (SameFile(args[0], out))
        return fail(QString("\"%1\" is the video itself").arg(out), ExitStatus::Usage);
    try {
        VideoSource source(args[0]);
        // A temporary file first, so that a failure leaves no half-written picture.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || !source.Frame(frame).save(&file, "PNG") ||
            !file.commit())
            return fail(QString("cannot write \"%1\": %2").arg(out, file.errorString()));
    } catch (const ProgramError& e) {
        // A ProgramError from opening or reading the video ends with status 1.
        return fail(e.Description());
    }
    return ExitStatus::Success;
}
