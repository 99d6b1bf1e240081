/*
 * Runs the "swing" export command. ExportSwing parses the arguments, reads the swing data file
 * with a cipher key and optionally prints summary values. It then draws all six graphs into images
 * as the window draws them, and only when none fails writes a CSV of the per-frame tables, the
 * graphs as PNG files, or both. Errors go to stderr and return an ExitStatus value; usage errors
 * also print the usage line. Failures from reading and drawing come back as values through
 * untilFailure, not as exits from inside.
 */
#include "single_view/export_swing.h"

#include "common/command_line.h"
#include "common/failure.h"
#include "common/number_text.h"
#include "shell/settings_file.h"
#include "single_view/drawing_surface.h"
#include "single_view/graph_panel.h"
#include "single_view/kinematics.h"
#include "single_view/swing_data.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const char* const kUsage = "usage: kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] "
                           "[--graphs DIR [--fit]] [--summary] [--force]";

void printLine(FILE* stream, const QString& text) {
    // The text is written in the local 8-bit encoding with a newline added.
    std::fputs((text + '\n').toLocal8Bit().constData(), stream);
}

int fail(const QString& text) {
    printLine(stderr, "kinetra-export: " + text);
    return ExitStatus::Failure;
}

int usageError(const QString& text) {
    printLine(stderr, "kinetra-export swing: " + text);
    printLine(stderr, kUsage);
    return ExitStatus::Usage;
}

QString number(double value) {
    // Seventeen significant digits print any double so that it reads back as the same value; 0.1
    // prints as 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// The column names follow the order in which the loops of csvOf fill each row.
const char* const kCsvHeader =
    "frame,time,p1x_pos,p1x_vel,p1x_acc,p1y_pos,p1y_vel,p1y_acc,p2x_pos,p2x_vel,p2x_acc,"
    "p2y_pos,p2y_vel,p2y_acc,p3x_pos,p3x_vel,p3x_acc,p3y_pos,p3y_vel,p3y_acc,dir_angle,"
    "dir_rate,dir_acc,rel_angle,rel_rate,rel_acc,travel,vel_change,acc_change";

// The rows of the CSV file, for a swing whose graphs all draw.
QByteArray csvOf(SwingTables swing) {
    // csvOf takes its own copy of the swing, so computing the accelerations leaves the caller's
    // tables as they were.
    ComputeAngularAccelerations(swing);
    GraphValues linear[3];
    // Kinds 0, 1 and 2 give the values for the last three columns.
    for (int kind = 0; kind < 3; ++kind)
        linear[kind] = LinearGraphValues(swing, kind);

    QByteArray out = QByteArray(kCsvHeader) + '\n';
    const int M = swing.FrameCount;
    // Frames run from 1 to FrameCount, never past the tables' last frame.
    for (int f = 1; f <= M && f <= SwingTables::kLastFrame; ++f) {
        QStringList row{QString::number(f)};
        // The frame after the last record has no time of its own.
        row << (f < M ? number(double(swing.Time(f))) : QString());
        for (int c = 1; c <= SwingTables::kChannels; ++c)
            for (int q = 1; q <= 3; ++q)
                row << number(swing.Swing(f, c, q));
        // Member pointers pick each angle table in turn; each gives columns 1 to 3.
        for (auto angle : {&SwingTables::DirectionAngle, &SwingTables::RelativeAngle})
            for (int column = 1; column <= 3; ++column)
                row << number((swing.*angle)[std::size_t(f)][std::size_t(column)]);
        for (const auto& values : linear)
            row << (f <= swing.EndFrame ? number(values[std::size_t(f)]) : QString());
        out += row.join(',').toUtf8() + '\n';
    }
    return out;
}

// Indexed [mode][kind], mode 0 being linear; the same names label failures and graph files.
const char* const kGraphNames[2][3] = {
    {"linear-displacement", "linear-velocity", "linear-acceleration"},
    {"angular-displacement", "angular-velocity", "angular-acceleration"}};

// Draws the six graphs as the window draws them; each failure is the window's
// "Draw Graph Error" with the graph's name.
std::vector<QImage> drawGraphs(SwingTables& swing, bool fit, QStringList& failures) {
    std::vector<QImage> images;
    // One picture is reused and its image taken after each graph, so there are always six images,
    // in linear then angular order, even when a graph fails.
    ImageSurface picture(QSize(960, 540));
    for (int mode = 0; mode < 2; ++mode)
        for (int kind = 0; kind < 3; ++kind) {
            if (auto failure =
                    untilFailure([&] { DrawGraph(picture, swing, mode == 0, kind, fit); }))
                failures << QString("Draw Graph Error (%1): %2")
                                .arg(kGraphNames[mode][kind], failure->Description());
            images.push_back(picture.Image());
        }
    return images;
}

// Writes through a temporary file, so that a failure leaves no half-written file.
bool writeFile(const QString& path, const QByteArray& data, QString& error) {
    QSaveFile out(path);
    // Every byte must be written before commit, or the target is left as it was and the save
    // file's error is reported.
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit())
        return true;
    error = out.errorString();
    return false;
}

bool writeGraphs(const std::vector<QImage>& images, const QString& folder, QString& error) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = "cannot make the folder";
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        images[std::size_t(i)].save(&buffer, "PNG");
        // i / 3 and i % 3 walk the images in the order drawGraphs made them: i = 4 is
        // angular-velocity.
        const QString name = QString(kGraphNames[i / 3][i % 3]) + ".png";
        if (!writeFile(QDir(folder).filePath(name), png, error))
            return false;
    }
    return true;
}

} // namespace

int ExportSwingCommand(const QStringList& args) {
    // The program's own folder is where the settings file with the default key is looked up.
    return ExportSwing(args, QCoreApplication::applicationDirPath());
}

int ExportSwing(const QStringList& args, const QString& toolFolder) {
    QString file, csv, graphs;
    std::optional<QString> key;
    bool summary = false, fit = false, force = false;
    // A value option takes the next argument as its value even if it starts with "--"; a second
    // file name is an unknown argument.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--summary") {
            summary = true;
        } else if (a == "--fit") {
            fit = true;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--key" || a == "--csv" || a == "--graphs") {
            if (i + 1 >= args.size())
                return usageError(a + " needs a value");
            const QString value = args[++i];
            if (a == "--key")
                key = value;
            else if (a == "--csv")
                csv = value;
            else
                graphs = value;
        } else if (a.startsWith("--") || !file.isEmpty()) {
            return usageError("unknown argument: " + a);
        } else {
            file = a;
        }
    }
    if (file.isEmpty())
        return usageError("no swing data file given");
    if (fit && graphs.isEmpty())
        return usageError("--fit goes with --graphs");
    if (!csv.isEmpty() && !csv.endsWith(".csv", Qt::CaseInsensitive))
        return usageError("the --csv file must end in .csv");
    // Refuses to overwrite the swing data file with its own CSV unless --force is given.
    if (!csv.isEmpty() && SameFile(csv, file) && !force)
        return usageError(csv + " is the swing data file itself (--force writes it anyway)");

    SwingTables swing;
    // An explicit --key wins over the key in the settings file; either is turned into Latin-1
    // bytes.
    const QByteArray cipherKey = (key ? *key : ReadCipherKey(toolFolder)).toLatin1();
    if (auto failure = untilFailure([&] { ReadSwingFile(swing, file, cipherKey); }))
        return fail(failure->Description());

    // The summary is printed before the graphs, so it appears even when the export then fails.
    if (summary) {
        printLine(stdout, "ScaleRaw=" + ShortestText(swing.ScaleRaw));
        printLine(stdout, "ScaleReal=" + ShortestText(swing.ScaleReal));
        printLine(stdout, "SwingTopFrame=" + QString::number(swing.SwingTopFrame));
        printLine(stdout, "EndFrame=" + QString::number(swing.EndFrame));
        printLine(stdout, "FrameCount=" + QString::number(swing.FrameCount));
    }
    // A swing on which the window shows a graph error exports nothing.
    QStringList failures;
    // The graphs are drawn even without --graphs, so a graph error fails the run whatever is asked
    // for.
    const std::vector<QImage> images = drawGraphs(swing, fit, failures);
    if (!failures.isEmpty()) {
        for (const QString& failure : failures)
            fail(QFileInfo(file).fileName() + ": " + failure);
        return ExitStatus::Failure;
    }
    QString error;
    // The CSV is written first; if it fails, the graphs are not written.
    if (!csv.isEmpty() && !writeFile(csv, csvOf(swing), error))
        return fail("cannot write " + csv + ": " + error);
    if (!graphs.isEmpty() && !writeGraphs(images, graphs, error))
        return fail("cannot write the graphs into " + graphs + ": " + error);
    return ExitStatus::Success;
}
