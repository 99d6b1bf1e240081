// Printing to PDF: notara-convert against LibreOffice on the same generated notes.
//
//   print_pdf [PROGRAM FOLDER]   (the folder holding notara-convert; build/dist by default)
//
// For notes of 25, 50 and 100 lessons (a heading, forty lines, a table row, a picture
// every fourth lesson; a lesson is about an A4 page) it prints the RTF to PDF with
// notara-convert and with soffice --headless --convert-to pdf, the fastest of three runs
// each. It prints the seconds, lessons per second of both and their ratio, and the pages
// each PDF has (pdfinfo): the two lay the same notes out differently. The last line reads
//   lessons=N notara_pps=A office_pps=B ratio=R   (for 100 lessons)

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QByteArray pictureHex() {
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y * 2, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png.toHex();
}

// About fifty lines of twelve-point text to an A4 page.
QByteArray notes(int pages) {
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}"
                     "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 ";
    const QByteArray picture = pictureHex();
    for (int page = 0; page < pages; ++page) {
        rtf += "{\\b Lesson " + QByteArray::number(page + 1) + "}\\par ";
        for (int line = 0; line < 40; ++line)
            rtf += "Line " + QByteArray::number(line) +
                   ": keep the {\\cf1 lead arm} straight and the head still at the top.\\par ";
        rtf += "\\trowd\\cellx3000\\cellx6000\\intbl Tempo\\cell 3 to 1\\cell\\row ";
        if (page % 4 == 0)
            rtf += "{\\pict\\pngblip\\picw160\\pich120 " + picture + "}\\par ";
    }
    return rtf + "}";
}

int pdfPages(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(-1);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

double fastestSeconds(const QString& program, const QStringList& arguments) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(program));
            return -1;
        }
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + "/../dist";
    const QString convert = folder + "/notara-convert";
    QTemporaryDir scratch;
    std::printf("lessons  notara_s  office_s  notara_pps  office_pps  ratio  notara_pages  "
                "office_pages\n");
    double lastNotara = 0, lastOffice = 0;
    int lastPages = 0;
    for (const int pages : {25, 50, 100}) {
        const QString rtf = scratch.filePath(QString("notes%1.rtf").arg(pages));
        QFile file(rtf);
        if (!file.open(QIODevice::WriteOnly) || file.write(notes(pages)) < 0)
            return 1;
        file.close();
        const double notara =
            fastestSeconds(convert, {rtf, scratch.filePath(QString("notes%1.pdf").arg(pages))});
        const double office = fastestSeconds(
            "soffice", {"-env:UserInstallation=file://" + scratch.filePath("office"), "--headless",
                        "--convert-to", "pdf", "--outdir", scratch.filePath("office-out"), rtf});
        if (notara <= 0 || office <= 0)
            return 1;
        std::printf("%7d  %8.3f  %8.3f  %10.1f  %10.1f  %5.2f  %12d  %12d\n", pages, notara, office,
                    pages / notara, pages / office, office / notara,
                    pdfPages(scratch.filePath(QString("notes%1.pdf").arg(pages))),
                    pdfPages(scratch.filePath(QString("office-out/notes%1.pdf").arg(pages))));
        lastNotara = notara;
        lastOffice = office;
        lastPages = pages;
    }
    std::printf("lessons=%d notara_pps=%.1f office_pps=%.1f ratio=%.2f\n", lastPages,
                lastPages / lastNotara, lastPages / lastOffice, lastOffice / lastNotara);
    return 0;
}
