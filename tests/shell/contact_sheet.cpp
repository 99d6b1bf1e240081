/*
 * Draws every image list of the loaded frmDummy into one PNG, row by row, with each list's name
 * above it and each picture's index below it. One layout lambda does all the placement. It is run
 * first with no painter to measure the sheet's height, then again to draw onto an image of exactly
 * that height. Cell sizes come from the row, except for the pictures special-cased inside the
 * loop.
 */
#include "shell/frm_dummy.h"

#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// One labelled row of the sheet, with the list to draw and its default cell size.
struct Row {
    const char* name;
    const ImageList* list;
    QSize cell; // drawn at the shape the views give it
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The QApplication is built before the argument check; drawing pixmaps needs it.
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_sheet <file.png>\n");
        return 2;
    }
    frmDummy* store = frmDummy::Load();
    // Cell shapes shared by several rows.
    const QSize strip(190, 45), square(96, 96), led(64, 80), wide(480, 54), sub(160, 54);
    const std::vector<Row> rows = {
        {"DImgListLED", &store->DImgListLED, led},
        {"DImgListVideoControls(0)", &store->DImgListVideoControls[0], strip},
        {"DImgListVideoControls(1)", &store->DImgListVideoControls[1], strip},
        {"DImgListForm", &store->DImgListForm, square},
        {"DImgListGraph(0)", &store->DImgListGraph[0], sub},
        {"DImgListGraph(1)", &store->DImgListGraph[1], sub},
        {"DMImgListMain(0)", &store->DMImgListMain[0], square},
        {"DMImgListMain(1)", &store->DMImgListMain[1], square},
        {"DImgListWindows(0)", &store->DImgListWindows[0], QSize(64, 64)},
        {"DImgListWindows(1)", &store->DImgListWindows[1], QSize(64, 64)},
        {"DImgListVideo(0)", &store->DImgListVideo[0], strip},
        {"DImgListVideo(1)", &store->DImgListVideo[1], strip},
        {"DImgListMain(0)", &store->DImgListMain[0], QSize(160, 90)},
        {"DImgListMain(1)", &store->DImgListMain[1], QSize(160, 90)},
        {"DImgListModel", &store->DImgListModel, QSize(160, 120)},
        {"ImgPlates", &store->ImgPlates, QSize(300, 100)},
        {"ImgCaptions", &store->ImgCaptions, QSize(180, 50)},
        {"ImgLogo", &store->ImgLogo, QSize(100, 96)},
        {"ImgWelcome", &store->ImgWelcome, QSize(720, 346)},
    };

    const int width = 1800, margin = 12, label = 18;
    // With a null painter the lambda only advances y, so both passes place everything alike.
    auto layout = [&](QPainter* painter) {
        int y = margin;
        for (const Row& row : rows) {
            if (painter) {
                painter->setPen(QColor(170, 180, 195));
                painter->drawText(margin, y + 13, row.name);
            }
            y += label;
            int x = margin, rowHeight = 0;
            // Pictures are numbered from 1 to Count().
            for (int n = 1; n <= row.list->Count(); ++n) {
                QSize cell = row.cell;
                // the wide graph control and the roller keep their own shapes
                if (row.list == &store->DImgListGraph[0] || row.list == &store->DImgListGraph[1])
                    cell = n <= 2 ? wide : sub;
                // These particular pictures in the video and control lists are drawn square.
                if ((row.list == &store->DImgListVideoControls[0] && n == 5) ||
                    (row.list == &store->DImgListVideoControls[1] && n >= 5) ||
                    (row.list == &store->DImgListVideo[0] && n == 2) ||
                    (row.list == &store->DImgListVideo[1] && n >= 2))
                    cell = square;
                // Plate 2 is 100x150, and the plates after it are 100x100.
                if (row.list == &store->ImgPlates && n > 1)
                    cell = n == 2 ? QSize(100, 150) : QSize(100, 100);
                // The line wraps when a cell would pass the right margin at 1788. For strip cells,
                // a step of 190+10 from x=12 fits 8 per line: the ninth would end at 1802.
                if (x + cell.width() > width - margin) {
                    x = margin;
                    // The next line starts below the tallest cell so far plus room for its
                    // numbers.
                    y += rowHeight + label;
                    rowHeight = 0;
                }
                if (painter) {
                    // Each picture is asked for at its cell's size.
                    painter->drawPixmap(x, y, row.list->Pixmap(n, cell));
                    painter->setPen(QColor(110, 120, 135));
                    // The index is drawn just under the cell.
                    painter->drawText(x, y + cell.height() + 13, QString::number(n));
                }
                x += cell.width() + 10;
                rowHeight = std::max(rowHeight, cell.height());
            }
            // Room under the last line for its numbers, plus a small gap before the next row's
            // name.
            y += rowHeight + label + 6;
        }
        return y;
    };

    // The first pass measures the height the second pass will fill.
    QImage sheet(width, layout(nullptr), QImage::Format_ARGB32);
    sheet.fill(QColor(0, 0, 0));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    layout(&painter);
    painter.end();
    // With no format given, save picks one from the file name's suffix.
    if (!sheet.save(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    frmDummy::Unload();
    return 0;
}
