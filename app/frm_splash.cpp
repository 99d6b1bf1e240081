/*
 * Builds the non-blocking About box: a grey, frameless dialog whose frame holds the logo and
 * labels, all placed in twip coordinates through twipRect. It closes on OK, on a click on the
 * frame's empty area (through emptyAreaClicked), or on a key that yields text. closesOnKey checks
 * such keys both in the dialog's own event handler and in a filter on the button. The box deletes
 * itself when closed and paints its own border, since it has no title bar.
 */
#include "app/frm_splash.h"

#include "common/picture_control.h"
#include "common/twips.h"
#include "kinetra_version.h"
#include "shell/frm_dummy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

namespace {
// Paired by index with the tops array in the constructor, one label per line.
const char* const kCompanyLines[7] = {
    "Kinetra product team",     "Golf swing analysis software",
    "www.example.org",          "Support: support@example.org",
    "Sales: sales@example.org", "Phone: +1 555 0100",
    "Fax: +1 555 0101",
};
const char kNotice[] = "Made for coaches and players.";
const char kWarning[] = "Protected by copyright law. Do not copy or distribute without permission.";

QLabel* label(QWidget* parent, const QString& text, double points, bool bold) {
    auto* result = new QLabel(text, parent);
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    result->setFont(font);
    return result;
}

// Labels that size themselves to their text keep their top left corner.
void placeSizedToText(QLabel* label, double left, double top) {
    // The label is sized to its text first; only the position is taken from twips, since the zero
    // width and height are not used.
    label->adjustSize();
    label->move(twipRect(left, top, 0, 0).topLeft());
}
} // namespace

void SplashFrame::mousePressEvent(QMouseEvent* event) {
    // A press on a label reaches the frame too; only the empty area counts.
    if (!childAt(event->position().toPoint()))
        emit emptyAreaClicked();
    // Accepting the press keeps it from going on to the dialog.
    event->accept();
}

// Built from the three version macros: 2, 1 and 0 give "Version 2.1.0".
QString frmSplash::VersionText() {
    return QString("Version %1.%2.%3")
        .arg(KINETRA_VERSION_MAJOR)
        .arg(KINETRA_VERSION_MINOR)
        .arg(KINETRA_VERSION_PATCH);
}

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Frame1(new SplashFrame("  ", this)) {
    // Each close deletes the box, and the main window's QPointer to it then turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About Motionix");
    setModal(false);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    const QRect box = twipRect(0, 0, 7380, 4245);
    setFixedSize(box.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - box.center());

    Frame1->setGeometry(twipRect(120, 120, 7080, 4050));
    connect(Frame1, &SplashFrame::emptyAreaClicked, this, &QDialog::close);

    imgLogo = new PictureControl(Frame1);
    imgLogo->setGeometry(twipRect(240, 360, 855, 825));
    // The logo shows only when the picture store is loaded.
    if (const frmDummy* store = frmDummy::Instance())
        imgLogo->setPicture(&store->ImgLogo, 1);

    lblCompanyProduct = label(Frame1, "Motionix for Windows", 18, true);
    placeSizedToText(lblCompanyProduct, 2355, 705);

    lblProductName = label(Frame1, "Kinetra", 32.25, true);
    placeSizedToText(lblProductName, 3240, 1320);

    lblVersion = label(Frame1, VersionText(), 12, true);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeSizedToText(lblVersion, 3240, 2280);

    lblNotice = label(Frame1, kNotice, 8.25, false);
    lblNotice->setGeometry(twipRect(3240, 2640, 2415, 255));

    const int tops[7] = {1560, 1800, 2040, 2280, 2520, 2880, 3120};
    for (int i = 0; i < 7; ++i) {
        lblCompany[i] = label(Frame1, kCompanyLines[i], 8.25, false);
        lblCompany[i]->setWordWrap(true);
        // The first line is narrower than the other six: 2175 twips against 2295.
        lblCompany[i]->setGeometry(twipRect(120, tops[i], i == 0 ? 2175 : 2295, 255));
    }

    lblWarning = label(Frame1, kWarning, 8.25, false);
    lblWarning->setGeometry(twipRect(120, 3720, 6495, 195));

    cmbOK = new QPushButton("OK", Frame1);
    cmbOK->setGeometry(twipRect(6120, 3240, 855, 375));
    cmbOK->setDefault(true);
    connect(cmbOK, &QPushButton::clicked, this, &QDialog::close);
    cmbOK->installEventFilter(this);
    // The button starts with focus, so keys reach it and pass through the filter.
    cmbOK->setFocus();
}

// Letters, digits, Enter, Escape and the space bar close the box; keys that
// give no character (arrows, function keys, Shift) do not.
bool frmSplash::closesOnKey(QEvent* event) {
    // Only key presses can close the box; all other events go on unchanged.
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without text, such as arrows and Shift, and Tab do not close it.
    if (text.isEmpty() || text == "\t" || text == QChar(0x7f))
        return false;
    close();
    // Returning true consumes the key, so neither the dialog nor the button handles it afterwards.
    return true;
}

bool frmSplash::event(QEvent* event) {
    // Because of the short-circuit, the dialog's own handling runs only for events that
    // closesOnKey leaves alone.
    return closesOnKey(event) || QDialog::event(event);
}

// The box sees every key before its button does.
bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    return closesOnKey(event) || QDialog::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The fixed dialog border, drawn since the box has no title bar.
    QPainter painter(this);
    // false draws a raised panel rather than a sunken one.
    qDrawWinPanel(&painter, rect(), palette(), false);
}
