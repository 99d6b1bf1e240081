#include "single_view/export_swing.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "shell/settings_file.h"
#include "single_view/drawing_surface.h"
#include "single_view/graph_panel.h"
#include "single_view/kinematics.h"
#include "single_view/swing_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

void printLine(FILE* stream, const QString& text) {
    std::fputs((text + '\n').toLocal8Bit().constData(), stream);
}

int fail(const QString& text) {
    printLine(stderr, text);
    return 1;
}

QString number(double value) {
    return QString::number(value, 'g', 17);
}

const char* const kCsvHeader =
    "frame,time,p1x_pos,p1x_vel,p1x_acc,p1y_pos,p1y_vel,p1y_acc,p2x_pos,p2x_vel,p2x_acc,"
    "p2y_pos,p2y_vel,p2y_acc,p3x_pos,p3x_vel,p3x_acc,p3y_pos,p3y_vel,p3y_acc,dir_angle,"
    "dir_rate,dir_acc,rel_angle,rel_rate,rel_acc,travel,vel_change,acc_change";

// The rows of the CSV file. A value the window could not compute (its graph
// would show the error) is left empty; the error goes to the standard error.
QByteArray csvOf(SwingTables swing) {
    bool anglesDefined = true;
    if (auto failure = untilFailure([&] { ComputeAngularAccelerations(swing); })) {
        printLine(stderr, "Draw Graph Error: " + failure->Description());
        anglesDefined = false;
    }
    std::optional<GraphValues> linear[3];
    for (int kind = 0; kind < 3; ++kind) {
        if (auto failure = untilFailure([&] { linear[kind] = LinearGraphValues(swing, kind); }))
            printLine(stderr, "Draw Graph Error: " + failure->Description());
    }

    QByteArray out = QByteArray(kCsvHeader) + '\n';
    const int M = swing.FrameCount;
    for (int f = 1; f <= M && f <= SwingTables::kLastFrame; ++f) {
        QStringList row{QString::number(f)};
        // The frame after the last record has no time of its own.
        row << (f < M ? number(double(swing.Time(f))) : QString());
        for (int c = 1; c <= SwingTables::kChannels; ++c)
            for (int q = 1; q <= 3; ++q)
                row << number(swing.Swing(f, c, q));
        for (auto angle : {&SwingTables::DirectionAngle, &SwingTables::RelativeAngle})
            for (int column = 1; column <= 3; ++column)
                row << (anglesDefined ? number((swing.*angle)[std::size_t(f)][std::size_t(column)])
                                      : QString());
        for (const auto& values : linear)
            row << (values && f <= swing.EndFrame ? number((*values)[std::size_t(f)]) : QString());
        out += row.join(',').toUtf8() + '\n';
    }
    return out;
}

bool writeGraphs(SwingTables& swing, const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    ImageSurface picture(QSize(960, 540));
    const char* const names[2][3] = {
        {"linear-displacement", "linear-velocity", "linear-acceleration"},
        {"angular-displacement", "angular-velocity", "angular-acceleration"}};
    for (int mode = 0; mode < 2; ++mode)
        for (int kind = 0; kind < 3; ++kind) {
            if (auto failure = untilFailure([&] { DrawGraph(picture, swing, mode == 0, kind); }))
                printLine(stderr, QString("Draw Graph Error (%1): %2")
                                      .arg(names[mode][kind], failure->Description()));
            if (!picture.Image().save(QDir(folder).filePath(QString(names[mode][kind]) + ".png")))
                return false;
        }
    return true;
}

} // namespace

int ExportSwingCommand(const QStringList& args) {
    return ExportSwing(args, QCoreApplication::applicationDirPath());
}

int ExportSwing(const QStringList& args, const QString& toolFolder) {
    QString file, csv, graphs;
    std::optional<QString> key;
    bool summary = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--summary") {
            summary = true;
        } else if (a == "--key" || a == "--csv" || a == "--graphs") {
            if (i + 1 >= args.size())
                return fail(a + " needs a value");
            const QString value = args[++i];
            if (a == "--key")
                key = value;
            else if (a == "--csv")
                csv = value;
            else
                graphs = value;
        } else if (a.startsWith("--") || !file.isEmpty())
            return fail("unknown argument: " + a);
        else
            file = a;
    }
    if (file.isEmpty())
        return fail("usage: kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] "
                    "[--graphs DIR] [--summary]");

    SwingTables swing;
    const QByteArray cipherKey = (key ? *key : ReadCipherKey(toolFolder)).toLatin1();
    if (auto failure = untilFailure([&] { ReadSwingFile(swing, file, cipherKey); }))
        return fail(failure->Description());

    if (summary) {
        printLine(stdout, "ScaleRaw=" + ShortestText(swing.ScaleRaw));
        printLine(stdout, "ScaleReal=" + ShortestText(swing.ScaleReal));
        printLine(stdout, "SwingTopFrame=" + QString::number(swing.SwingTopFrame));
        printLine(stdout, "EndFrame=" + QString::number(swing.EndFrame));
        printLine(stdout, "FrameCount=" + QString::number(swing.FrameCount));
    }
    if (!csv.isEmpty()) {
        QSaveFile out(csv);
        if (!out.open(QIODevice::WriteOnly) || out.write(csvOf(swing)) < 0 || !out.commit())
            return fail("Cannot write " + csv + ": " + out.errorString());
    }
    if (!graphs.isEmpty() && !writeGraphs(swing, graphs))
        return fail("Cannot write the graphs into " + graphs);
    return 0;
}
