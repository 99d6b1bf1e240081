/*
 * Builds the frame: a multiple-document area holding the document windows, with a toolbar above it
 * and a status bar below. Construction builds the menus and toolbars, then runs the load steps in
 * order: saved placement, the first document from a file or the clipboard, then the font boxes.
 * The frame filters events on every document subwindow. Closing one by any route, including
 * closing the frame, therefore passes through a save prompt whenever the document has text. Menu
 * handlers run their work through eachStep and lay windows out by hand within the area's viewport.
 */
#include "notepad/main_form.h"

#include "common/failure.h"
#include "common/twips.h"
#include "notepad/document_window.h"
#include "notepad/menu_pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

fMainform::fMainform(const QString& file, QWidget* parent)
    : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("fMainform"));
    setWindowTitle(QStringLiteral("Kinetra Notepad"));
    mdiArea_->setBackground(QApplication::palette().brush(QPalette::Dark));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    BuildMenus();
    BuildToolbars();
    layout->addWidget(Toolbar1_);
    // The toolbar sits in the central widget's layout above the area, and the area takes all the
    // extra height with stretch 1.
    layout->addWidget(mdiArea_, 1);
    sbStatusBar_ = new QStatusBar(this);
    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar_->setSizeGripEnabled(true);
    sbStatusBar_->setFixedHeight(twipsToPixelsY(270));
    sbStatusBar_->addWidget(new QLabel(QStringLiteral("Status"), sbStatusBar_), 1);
    setStatusBar(sbStatusBar_);
    ConnectEditing();

    // Load steps, in their order: placement, the first document, the font boxes.
    ReadPlacement();
    // With no file from the command line, the clipboard decides the first document.
    if (file.isEmpty())
        OpenClipboardDocument();
    else
        OpenFile(file);
    FillFontBoxes();
}

// Reads left, top, width and height in twips from the Settings group; a missing key takes its
// fallback, and a stored value is parsed from its text.
void fMainform::ReadPlacement() {
    struct Key {
        const char* name;
        double fallback;
    };
    const Key keys[] = {
        {"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}};
    QSettings settings(QStringLiteral("Notara"), QStringLiteral("Notara"));
    settings.beginGroup(QStringLiteral("Settings"));
    double values[4];
    bool numeric = true;
    for (int i = 0; i < 4; ++i) {
        const QVariant stored = settings.value(QLatin1String(keys[i].name));
        bool ok = true;
        // Example: " 2000 " parses to 2000 after trimming, while "abc" fails and marks the
        // placement as not numeric, so all four values fall back, not only that one.
        values[i] = stored.isValid() ? stored.toString().trimmed().toFloat(&ok) : keys[i].fallback;
        numeric = numeric && ok && std::isfinite(values[i]);
    }
    QRect placement = twipRect(values[0], values[1], values[2], values[3]);
    // A placement that is not numbers, too small to use, or mostly off every screen
    // (a screen that was unplugged) falls back to the defaults.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableVirtualGeometry().intersected(placement);
        // One screen showing at least 100 by 50 pixels of the window is enough to keep the stored
        // placement.
        visible = visible || (shown.width() >= 100 && shown.height() >= 50);
    }
    if (!numeric || placement.width() < 100 || placement.height() < 50 || !visible)
        placement =
            twipRect(keys[0].fallback, keys[1].fallback, keys[2].fallback, keys[3].fallback);
    move(placement.topLeft());
    resize(placement.size());
}

QMdiSubWindow* fMainform::AddDocumentWindow(frmDocument* document) {
    QMdiSubWindow* window = mdiArea_->addSubWindow(document);
    // Closing a subwindow deletes it together with its document widget.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(frmPics::Picture(QStringLiteral("New")));
    WatchDocument(document);
    // The document window's close check runs for every way of closing it.
    window->installEventFilter(this);
    // Keeps the subwindow title, and so the Window menu entries built from it, in step with the
    // document's caption.
    connect(document, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
    // Set once here because the connection fires only on later caption changes.
    window->setWindowTitle(document->Caption());
    return window;
}

// A message shown before the frame was makes the status bar keep its "Status" beside
// the message once shown: given again, the message takes the label's place.
void fMainform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    const QString message = sbStatusBar_->currentMessage();
    // Only a message given before showing is redone; with none, the status bar is left alone.
    if (!message.isEmpty()) {
        sbStatusBar_->clearMessage();
        sbStatusBar_->showMessage(message);
    }
}

void fMainform::ShowStatus(const QString& text) {
    // An empty text clears the message instead of showing a blank one.
    if (text.isEmpty())
        sbStatusBar_->clearMessage();
    else
        sbStatusBar_->showMessage(text);
}

frmDocument* fMainform::ActiveDocument() const {
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    // Null when no subwindow is active or its widget is not a document window.
    return window ? qobject_cast<frmDocument*>(window->widget()) : nullptr;
}

QList<frmDocument*> fMainform::Documents() const {
    QList<frmDocument*> documents;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (auto* document = qobject_cast<frmDocument*>(window->widget()))
            documents << document;
    }
    return documents;
}

void fMainform::closeEvent(QCloseEvent* event) {
    // Each document's close check runs in turn; the first one kept open ends the exit.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        // Each close passes through eventFilter, which may prompt to save and refuse.
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // The program ends with its frame, taking every other window with it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool fMainform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<QMdiSubWindow*>(watched);
        auto* document = window ? qobject_cast<frmDocument*>(window->widget()) : nullptr;
        // An empty document closes without asking, modified or not.
        if (document && !document->rtfText()->toPlainText().isEmpty()) {
            bool keepOpen = false;
            // A false answer from AskToSave keeps the window open.
            eachStep({[&] { keepOpen = !AskToSave(document); }});
            if (keepOpen) {
                event->ignore();
                // Returning true stops the close event from reaching the subwindow.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void fMainform::mnuWindowCascade_Click() {
    eachStep({[&] {
        QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
        if (windows.isEmpty())
            return;
        // The active window goes in front; each window steps in by a title bar, and
        // keeps most of the area so that its text can still be read.
        QMdiSubWindow* active = mdiArea_->currentSubWindow();
        // The active window moves to the end of the list, so it is raised last and ends up on top.
        if (windows.removeOne(active))
            windows << active;
        const QRect area = mdiArea_->viewport()->rect();
        const int count = static_cast<int>(windows.size());
        const int step =
            std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
        // Example: an 800 by 600 area, 4 windows and a 20-pixel step give 740 by 540 windows; with
        // 30 windows the size stops at half the area, 400 by 300.
        const int width = std::max(area.width() - step * (count - 1), area.width() / 2);
        const int height = std::max(area.height() - step * (count - 1), area.height() / 2);
        // The number of offsets before the stair wraps back to the corner. For 740 by 540 in 800
        // by 600 it is min(60, 60) / 20 + 1 = 4, so window i sits at (i mod 4) * 20; for 30
        // windows it is min(400, 300) / 20 + 1 = 16.
        const int places =
            std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
        for (int i = 0; i < count; ++i) {
            const int offset = (i % places) * step;
            // Restores a maximized or minimized window before giving it its place.
            windows[i]->showNormal();
            windows[i]->setGeometry(offset, offset, width, height);
            windows[i]->raise();
        }
        if (active)
            mdiArea_->setActiveSubWindow(active);
    }});
}

void fMainform::mnuWindowTileHorizontal_Click() {
    eachStep({[&] {
        const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
        if (windows.isEmpty())
            return;
        const QRect area = mdiArea_->viewport()->rect();
        // Integer division: 3 windows in 100 pixels get 33 each, leaving one pixel row unused at
        // the bottom.
        const int height = area.height() / static_cast<int>(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(0, i * height, area.width(), height);
        }
    }});
}

void fMainform::mnuWindowTileVertical_Click() {
    eachStep({[&] {
        const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
        if (windows.isEmpty())
            return;
        const QRect area = mdiArea_->viewport()->rect();
        // Same split across the width; any remainder of the division is left empty at the right.
        const int width = area.width() / static_cast<int>(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }});
}

void fMainform::UpdateWindowMenu() {
    // Deleting the earlier list actions, separator included, takes them out of the menu before it
    // is rebuilt from the current windows.
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_ << mnuWindow_->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* action =
            mnuWindow_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setCheckable(true);
        // Only the current subwindow's entry is checked.
        action->setChecked(window == mdiArea_->currentSubWindow());
        connect(action, &QAction::triggered, this,
                [this, window] { eachStep({[&] { mdiArea_->setActiveSubWindow(window); }}); });
        windowListActions_ << action;
    }
}
