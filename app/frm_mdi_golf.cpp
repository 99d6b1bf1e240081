/*
 * Runs the program's main multiple-document frame. The constructor builds the menus, then load()
 * sets the screen units and cipher key and shows the welcome child window. Each view command goes
 * through openView, which reuses the view's child window while openOnly still finds it in the
 * area's list, or otherwise wraps a new view in a scroll area and opens it maximised. The Windows
 * menu is rebuilt from the area's child list each time it opens, and the arrange commands place
 * the shown, non-minimised children at the rectangles arrangeRects gives. Closing the frame only
 * emits Closed; EndProgram tears down the help viewer, the frame and the picture store later, in
 * that order.
 */
#include "app/frm_mdi_golf.h"

#include "app/frm_splash.h"
#include "app/frm_welcome.h"
#include "common/failure.h"
#include "common/twips.h"
#include "model_view/frm_model.h"
#include "multiple_view/frm_dual_video.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/help_viewer.h"
#include "shell/screen_pointer.h"
#include "shell/settings_file.h"
#include "single_view/frm_main.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QStyle>
#include <cmath>

namespace {
// Lets openView take a plain function pointer that makes any default-constructible view type.
template <typename View> QWidget* createView() {
    return new View;
}

// Points the shared common dialog at a help file in the program folder and opens its finder; a
// false cancelError leaves the dialog's CancelError as it was.
void openHelp(const QString& fileName, bool cancelError) {
    CommonDialog& dialog = CommonDialog1();
    if (cancelError)
        dialog.CancelError = true;
    dialog.HelpFile = AppFile(fileName);
    dialog.HelpCommand = CommonDialog::HelpFinder;
    dialog.ShowHelp();
}
} // namespace

void StartMemoPad(const QString& appPath) {
    // The notes file goes on Notara's command line: what the user copied stays
    // on the clipboard.
    const QString notes = FindFileNoCase(appPath, "Kinetra.rtf");
    // Executability is checked before starting, so a missing file and a failed start give
    // different messages; both throw ProgramError with FileNotFound.
    const QString notara = FindFileNoCase(appPath, "Notara");
    if (!QFileInfo(notara).isExecutable())
        throw ProgramError(ErrorNumber::FileNotFound, "File not found: " + notara);
    // startDetached returns at once; the memo program runs on independently of this one.
    if (!QProcess::startDetached(notara, {notes}))
        throw ProgramError(ErrorNumber::FileNotFound, "Notara could not be started: " + notara);
}

// Returns one rectangle per window, in order, and an empty list for a count of zero.
QList<QRect> arrangeRects(Arrangement how, const QSize& area, int count, int step) {
    QList<QRect> rects;
    const int w = area.width();
    const int h = area.height();
    for (int i = 0; i < count; ++i) {
        switch (how) {
        case Arrangement::TileHorizontal: // one above the other
            // Each edge is computed from i and i+1, so the rounding never leaves gaps and the
            // parts add up to the full height: with h=100 and count=3 the tops are 0, 33 and 66
            // and the heights are 33, 33 and 34.
            rects << QRect(0, h * i / count, w, h * (i + 1) / count - h * i / count);
            break;
        case Arrangement::TileVertical: // side by side
            rects << QRect(w * i / count, 0, w * (i + 1) / count - w * i / count, h);
            break;
        case Arrangement::Cascade: {
            // Every window shrinks by the total offset, so the last one ends at the area's edge.
            // With w=600, step=20 and count=3, the shift is 40 and each window is 560 wide at
            // offsets 0, 20 and 40. No window goes below half the area, so with a large shift the
            // later windows run past the edge.
            const int shift = step * (count - 1);
            rects << QRect(step * i, step * i, std::max(w - shift, w / 2),
                           std::max(h - shift, h / 2));
            break;
        }
        }
    }
    return rects;
}

// MDIArea is made in the initialiser list because createMenus and load both use it.
frmMDIGolf::frmMDIGolf(QWidget* parent) : QMainWindow(parent), MDIArea(new QMdiArea(this)) {
    setWindowTitle("Motionix");
    MDIArea->setBackground(Qt::black);
    setCentralWidget(MDIArea);
    createMenus();
    load();
}

frmMDIGolf::~frmMDIGolf() = default;

void frmMDIGolf::createMenus() {
    mnuFile = menuBar()->addMenu("File");
    mnuSingleView = mnuFile->addAction("Single view", this, &frmMDIGolf::mnuSingleView_Click);
    mnuMultipleView = mnuFile->addAction("Multiple view", this, &frmMDIGolf::mnuMultipleView_Click);
    mnuModelView = mnuFile->addAction("Model view", this, &frmMDIGolf::mnuModelView_Click);
    mnuFile->addSeparator();
    mnuMemoPad = mnuFile->addAction("Memo Pad", this, &frmMDIGolf::mnuMemoPad_Click);
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("Exit Motionix", this, &frmMDIGolf::mnuExit_Click);

    mnuWindows = menuBar()->addMenu("Windows");
    mnuTileHorizontal =
        mnuWindows->addAction("Tile Horizontal", this, &frmMDIGolf::mnuTileHorizontal_Click);
    mnuTileVertical =
        mnuWindows->addAction("Tile Vertical", this, &frmMDIGolf::mnuTileVertical_Click);
    mnuCascade = mnuWindows->addAction("Cascade", this, &frmMDIGolf::mnuCascade_Click);
    // Rebuilt each time the menu is about to show, so the list matches the children opened or
    // closed since it was last shown.
    connect(mnuWindows, &QMenu::aboutToShow, this, &frmMDIGolf::fillWindowList);

    mnuHelp = menuBar()->addMenu("Help");
    mnuMotionixHelp = mnuHelp->addAction("Motionix help", this, &frmMDIGolf::mnuMotionixHelp_Click);
    mnuGolfBiomechanics =
        mnuHelp->addAction("Golf swing biomechanics", this, &frmMDIGolf::mnuGolfBiomechanics_Click);
    mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction("About Motionix...", this, &frmMDIGolf::mnuAbout_Click);
}

void frmMDIGolf::load() {
    const QSizeF screen = screenSizeTwips();
    // UnitX and UnitY are each screen dimension from screenSizeTwips divided by 20.
    app().UnitX = float(screen.width() / 20);
    app().UnitY = float(screen.height() / 20);
    // Keeps the busy pointer until load returns, which covers reading the key and making the
    // welcome window.
    const BusyPointer busy;
    app().CipherKey = ReadCipherKey(app().AppPath);
    WriteAppDir(app().AppPath);

    Welcome = new frmWelcome;
    // Frameless, so the welcome child has no title bar of its own.
    welcomeWindow_ = MDIArea->addSubWindow(Welcome, Qt::FramelessWindowHint);
    // The welcome window stays until the program ends; closing only hides it.
    welcomeWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    // Placed at the area's top left, at the full-screen size of the welcome layout.
    welcomeWindow_->setGeometry(QRect(QPoint(0, 0), Welcome->WindowRect().size()));
    welcomeWindow_->show();
}

// The platform's list of open child windows, below the arrange commands.
void frmMDIGolf::fillWindowList() {
    // Deleting the earlier entries removes them from the menu. The arrange commands stay, because
    // they are never in windowListActions_.
    for (QAction* action : windowListActions_)
        delete action;
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = MDIArea->subWindowList();
    if (windows.isEmpty())
        return;
    // The separator is recorded as well, so the next rebuild removes it with the entries.
    windowListActions_ << mnuWindows->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The & makes the number's first digit the mnemonic, for example "&2" followed by the
        // child's title.
        QAction* action = mnuWindows->addAction(
            QString("&%1 %2").arg(number++).arg(window->widget()->windowTitle()));
        // Only the active window carries a mark.
        action->setCheckable(window == MDIArea->currentSubWindow());
        action->setChecked(action->isCheckable());
        // A QPointer turns null if the child is deleted while this entry still exists, and the
        // lambda then does nothing.
        connect(action, &QAction::triggered, this, [this, target = QPointer(window)] {
            if (!target)
                return;
            // show() comes first because a hidden child, such as a closed welcome window, must
            // reappear before it can be activated.
            target->show();
            MDIArea->setActiveSubWindow(target);
        });
        windowListActions_ << action;
    }
}

QMdiSubWindow* frmMDIGolf::openOnly(const QPointer<QMdiSubWindow>& slot) const {
    // A closed view lingers until its deferred deletion; it no longer counts.
    return slot && MDIArea->subWindowList().contains(slot.data()) ? slot.data() : nullptr;
}

QMdiSubWindow* frmMDIGolf::SingleView() const {
    return openOnly(singleView_);
}
QMdiSubWindow* frmMDIGolf::MultipleView() const {
    return openOnly(multipleView_);
}
QMdiSubWindow* frmMDIGolf::ModelView() const {
    return openOnly(modelView_);
}

namespace {
// A view lays its controls out for the whole screen. In a smaller window it
// scrolls, so that every control stays reachable; in a larger one it grows.
QScrollArea* scrolled(QWidget* view) {
    // The extent is the union of the direct children's rectangles. Its right and bottom edges are
    // inclusive, hence the +1: a control at (10,10) of size 100x50 gives a minimum of 110x60.
    QRect extent;
    for (const QWidget* control : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        extent |= control->geometry();
    // A view without direct children gives an invalid extent and keeps its own minimum size.
    if (extent.isValid())
        view->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    auto* area = new QScrollArea;
    // A resizable widget lets the view grow past its minimum when the area is larger than it.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setBackgroundRole(QPalette::Window);
    // The area takes the view's palette so that any space the view leaves uncovered matches it.
    area->setPalette(view->palette());
    // The child window's entry in the Windows list reads the scroll area's title, so the view's
    // title is copied onto it.
    area->setWindowTitle(view->windowTitle());
    area->setWidget(view);
    return area;
}
} // namespace

QMdiSubWindow* frmMDIGolf::openView(QPointer<QMdiSubWindow>& slot, QWidget* (*create)()) {
    if (QMdiSubWindow* open = openOnly(slot)) {
        open->show();
        MDIArea->setActiveSubWindow(open);
        return open;
    }
    // The slot is a QPointer and becomes null when the child is deleted; openOnly also passes over
    // a child that is still waiting for deletion.
    slot = MDIArea->addSubWindow(scrolled(create()));
    // Closing deletes the child and its view, so the next open builds a new one.
    slot->setAttribute(Qt::WA_DeleteOnClose);
    // Restored, the view keeps a size that can be worked with.
    const QSize area = MDIArea->viewport()->size();
    // Resizing before maximising sets the restored size: each side is scaled by the square root of
    // 2/3, which gives two thirds of the area. A 1200x900 viewport gives 980x735.
    slot->resize(area * std::sqrt(2.0 / 3.0));
    slot->showMaximized();
    MDIArea->setActiveSubWindow(slot);
    return slot;
}

void frmMDIGolf::mnuSingleView_Click() {
    untilFailure([this] {
        const BusyPointer busy;
        openView(singleView_, &createView<frmMain>);
    });
}

void frmMDIGolf::mnuMultipleView_Click() {
    untilFailure([this] {
        const BusyPointer busy;
        openView(multipleView_, &createView<frmDualVideo>);
    });
}

void frmMDIGolf::mnuModelView_Click() {
    const BusyPointer busy;
    eachStep({[this] { openView(modelView_, &createView<frmModel>); }});
}

void frmMDIGolf::mnuMemoPad_Click() {
    untilFailure([] { StartMemoPad(app().AppPath); });
}

void frmMDIGolf::mnuExit_Click() {
    close();
}

void frmMDIGolf::closeEvent(QCloseEvent* event) {
    // The views and the About box still show the store's pictures; it goes in
    // EndProgram, after them.
    event->accept();
    // main connects Closed to leaving the event loop; nothing is deleted here.
    emit Closed();
}

// Tears down in order: the help viewer, then the frame with its children, then the picture store.
// main is null if the program ended before the frame was made, and reset then does nothing.
void EndProgram(std::unique_ptr<frmMDIGolf> main) {
    delete HelpViewer::instance();
    main.reset();
    frmDummy::Unload();
}

QList<QMdiSubWindow*> frmMDIGolf::arrangedWindows() const {
    // Every shown child window, the welcome window too; a hidden one stays out of the way.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : MDIArea->subWindowList()) {
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    }
    return windows;
}

namespace {
void arrange(QMdiArea* area, const QList<QMdiSubWindow*>& windows, Arrangement how) {
    // The cascade step is the title-bar height, so each cascaded window's title shows below the
    // window before it.
    const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area);
    const QList<QRect> rects = arrangeRects(how, area->viewport()->size(), windows.size(), step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // A maximised child is restored first, so that the new geometry holds.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
        // Raising in list order puts later windows on top; in a cascade the earlier windows' title
        // bars stay visible above them.
        windows[i]->raise();
    }
}
} // namespace

void frmMDIGolf::mnuTileHorizontal_Click() {
    untilFailure([this] { arrange(MDIArea, arrangedWindows(), Arrangement::TileHorizontal); });
}

void frmMDIGolf::mnuTileVertical_Click() {
    untilFailure([this] { arrange(MDIArea, arrangedWindows(), Arrangement::TileVertical); });
}

void frmMDIGolf::mnuCascade_Click() {
    untilFailure([this] { arrange(MDIArea, arrangedWindows(), Arrangement::Cascade); });
}

void frmMDIGolf::mnuMotionixHelp_Click() {
    untilFailure([] { openHelp("kinetra help.hlp", false); });
}

void frmMDIGolf::mnuGolfBiomechanics_Click() {
    // This help is the only one opened with CancelError set.
    untilFailure([] { openHelp("golf biomechanics.hlp", true); });
}

void frmMDIGolf::mnuAbout_Click() {
    untilFailure([this] {
        // splash_ is a QPointer and the box deletes itself on close, so a click after closing
        // makes a new box, while a click with the box open only brings it forward.
        if (!splash_)
            splash_ = new frmSplash(this);
        splash_->show();
        splash_->raise();
        splash_->activateWindow();
    });
}

frmSplash* frmMDIGolf::Splash() const {
    return splash_;
}
