/*
 * Draws the notepad's small menu and toolbar pictures with QPainter instead of loading image
 * files. Picture first maps a toolbar key to its menu picture's name through menuPictureOf and
 * returns the icon cached under that name. Otherwise it looks the name up in the painters table,
 * runs that drawing on a fresh transparent 16 by 16 pixmap, and caches the result. Several table
 * entries call more than one drawing step on the same painter, so each helper sets the pen, and
 * where needed the brush, before it draws.
 */
#include "notepad/menu_pictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2A, 0x62, 0xB8);
const QColor kYellow(0xE8, 0xB8, 0x30);
const QColor kGreen(0x2E, 0x8B, 0x57);

// A sheet with its top right corner cut off: the outline runs from (10,1) to (13,4), and the two
// lines draw the edges of the fold.
void page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// Draws count horizontal lines from left to right, step pixels apart, starting at top. The copy
// picture's call draws them at y 8, 10 and 12, from x 8 to 12.
void lines(QPainter& p, int left, int right, int top, int count, int step = 2) {
    p.setPen(kInk);
    for (int i = 0; i < count; ++i)
        p.drawLine(left, top + i * step, right, top + i * step);
}

// With back set, the head sits at the left. The other branch mirrors every point about the middle,
// x becoming 16 - x: the start (4,6) becomes (12,6), and the head's (1,7) becomes (15,7).
void arrow(QPainter& p, bool back) {
    QPainterPath path;
    // The curve is stroked without fill, and then the head is filled without an outline.
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    if (back) {
        path.moveTo(4, 6);
        path.cubicTo(8, 2, 14, 4, 13, 11);
        p.drawPath(path);
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({{1, 7}, {6, 2}, {7, 9}}));
    } else {
        path.moveTo(12, 6);
        path.cubicTo(8, 2, 2, 4, 3, 11);
        p.drawPath(path);
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({{15, 7}, {10, 2}, {9, 9}}));
    }
}

// Three rectangles: one above, a grey one across the middle, and a lower one that overlaps the
// middle one from row 10 down to row 14.
void printer(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(4, 1, 8, 5);
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(kPaper);
    p.drawRect(4, 10, 8, 5);
}

// One character, 13 pixels high, is centred in the top 14 rows. The underline goes on row 14,
// below that box.
void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 16, 14), Qt::AlignCenter, text);
    if (underline)
        p.drawLine(4, 14, 12, 14);
}

// Five lines with widths 12, 8, 12, 6 and 10. For width 8 the left end is at 2 for AlignLeft, at
// 14 - 8 = 6 for AlignRight, and at 8 - 4 = 4 for any other alignment. The extra i / 2 term widens
// the later gaps, putting the rows at y 3, 5, 8, 10 and 13.
void alignment(QPainter& p, Qt::Alignment how) {
    p.setPen(kInk);
    const int widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const int w = widths[i];
        const int left = how == Qt::AlignLeft ? 2 : how == Qt::AlignRight ? 14 - w : 8 - w / 2;
        p.drawLine(left, 3 + i * 2 + (i > 0 ? i : 0) / 2, left + w,
                   3 + i * 2 + (i > 0 ? i : 0) / 2);
    }
}

// The table is built once, on the first call. Its keys are the names Picture looks up after
// aliasing.
const QHash<QString, std::function<void(QPainter&)>>& painters() {
    static const QHash<QString, std::function<void(QPainter&)>> table = {
        {"picopen",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kYellow);
             p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 5}, {13, 5}, {13, 13}, {1, 13}}));
             p.setBrush(QColor(0xF5, 0xD0, 0x60));
             p.drawPolygon(QPolygon({{3, 8}, {15, 8}, {13, 13}, {1, 13}}));
         }},
        {"picsave",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kBlue);
             p.drawRect(1, 1, 13, 13);
             p.setBrush(kPaper);
             p.drawRect(4, 1, 7, 5);
             p.setBrush(QColor(0xD0, 0xD0, 0xD0));
             p.drawRect(3, 9, 9, 5);
         }},
        {"picprint", [](QPainter& p) { printer(p); }},
        {"picprintsetup",
         [](QPainter& p) {
             // Starts from the plain printer picture and adds a green stroke across its lower
             // right.
             printer(p);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(10, 12, 14, 8);
         }},
        {"picundo", [](QPainter& p) { arrow(p, true); }},
        {"picredo", [](QPainter& p) { arrow(p, false); }},
        {"picpic",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(0xA8, 0xD8, 0xF0));
             p.drawRect(1, 2, 13, 11);
             p.setBrush(kGreen);
             p.setPen(Qt::NoPen);
             p.drawPolygon(QPolygon({{2, 12}, {6, 6}, {9, 10}, {11, 8}, {14, 12}}));
             p.setBrush(kYellow);
             p.drawEllipse(10, 3, 3, 3);
         }},
        {"piccascade",
         [](QPainter& p) {
             p.setPen(kInk);
             // Three overlapping windows, each moved 3 pixels down and right. Each is filled white
             // and given a blue strip near its top before the next one covers part of it.
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(kPaper);
                 p.drawRect(1 + i * 3, 1 + i * 3, 8, 7);
                 p.fillRect(2 + i * 3, 2 + i * 3, 7, 2, kBlue);
             }
         }},
        {"piccut",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(5, 1, 10, 10);
             p.drawLine(11, 1, 6, 10);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(2, 10, 4, 4);
             p.drawEllipse(10, 10, 4, 4);
         }},
        {"piccopy",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kPaper);
             p.drawRect(1, 1, 8, 10);
             p.drawRect(6, 5, 8, 10);
             lines(p, 8, 12, 8, 3, 2);
         }},
        {"picpaste",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(0xB0, 0x80, 0x50));
             p.drawRect(2, 2, 10, 12);
             p.setBrush(QColor(0xC0, 0xC0, 0xC0));
             p.drawRect(5, 1, 4, 3);
             p.setBrush(kPaper);
             p.drawRect(7, 6, 7, 9);
         }},
        {"picdelete",
         [](QPainter& p) {
             p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
             p.drawLine(3, 3, 13, 13);
             p.drawLine(13, 3, 3, 13);
         }},
        {"piccalculator",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(0xD8, 0xD8, 0xD8));
             p.drawRect(2, 1, 11, 14);
             p.setBrush(QColor(0xC8, 0xE8, 0xC8));
             p.drawRect(4, 3, 7, 3);
             // Three rows of three 2 by 1 keys, 3 pixels apart across and 2 pixels apart down,
             // starting at (4,8).
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.fillRect(4 + c * 3, 8 + r * 2, 2, 1, kInk);
         }},
        {"piccamera",
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(0x60, 0x60, 0x60));
             p.drawRect(1, 4, 14, 9);
             p.drawRect(5, 2, 5, 2);
             p.setBrush(kPaper);
             p.drawEllipse(5, 6, 6, 6);
         }},
        {"New", [](QPainter& p) { page(p); }},
        {"Bold", [](QPainter& p) { letter(p, QStringLiteral("B"), true, false, false); }},
        {"Italic", [](QPainter& p) { letter(p, QStringLiteral("I"), false, true, false); }},
        {"Underline", [](QPainter& p) { letter(p, QStringLiteral("U"), false, false, true); }},
        {"Align Left", [](QPainter& p) { alignment(p, Qt::AlignLeft); }},
        {"Center", [](QPainter& p) { alignment(p, Qt::AlignHCenter); }},
        {"Align Right", [](QPainter& p) { alignment(p, Qt::AlignRight); }},
        {"Help",
         [](QPainter& p) {
             p.setPen(kBlue);
             p.setBrush(QColor(0xE0, 0xEC, 0xFF));
             p.drawEllipse(1, 1, 13, 13);
             // The circle is drawn first and the mark on top. letter sets its own pen, so the
             // circle's blue does not carry over to the mark.
             letter(p, QStringLiteral("?"), true, false, false);
         }},
    };
    return table;
}

// Toolbar keys that share a menu picture.
QString menuPictureOf(const QString& key) {
    // Keys that are not in the table pass through unchanged, so names such as "Bold" or "picundo"
    // are looked up as given.
    static const QHash<QString, QString> aliases = {{"Open", "picopen"},   {"Save", "picsave"},
                                                    {"Print", "picprint"}, {"Cut", "piccut"},
                                                    {"Copy", "piccopy"},   {"Paste", "picpaste"}};
    return aliases.value(key, key);
}

} // namespace

// Icons are cached under the name after aliasing, so "Open" and "picopen" share one icon. An
// unknown name returns an empty icon and is not cached, so later calls look it up again.
QIcon frmPics::Picture(const QString& name) {
    static QHash<QString, QIcon> drawn;
    const QString key = menuPictureOf(name);
    if (const auto found = drawn.constFind(key); found != drawn.cend())
        return *found;
    const auto painter = painters().constFind(key);
    if (painter == painters().cend())
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    (*painter)(p);
    // Painting has to end before the pixmap becomes an icon.
    p.end();
    return drawn[key] = QIcon(pixmap);
}
