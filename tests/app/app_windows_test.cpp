/*
 * Tests of the program shell with Qt and GoogleTest: the welcome layout and window arrangement
 * helpers, the main MDI window's menus, views, window list and arrange commands, the notes
 * command, the help commands, the shared file dialog and its filter, the start form, the About box
 * and the order of teardown at program end. Fixture tests run in a temporary program folder with
 * the message sink recording texts, so a shown message can be asserted absent. Closed windows are
 * destroyed by flushing deferred-delete events, so QPointer checks can see them gone.
 */
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "kinetra_version.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "app/frm_mdi_golf.h"
#include "app/frm_splash.h"
#include "app/frm_start.h"
#include "app/frm_welcome.h"
#include "shell/help_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Separators appear as "-", so one list compares a menu's whole structure.
QStringList captions(const QMenu* menu) {
    QStringList result;
    for (const QAction* action : menu->actions())
        result << (action->isSeparator() ? "-" : action->text());
    return result;
}

void discardClosedWindows() {
    // Runs the pending deleteLater deletions, after which QPointers to closed windows read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test runs with an empty program folder of its own and records message
// boxes instead of showing them.
class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        app().AppPath = folder.path();
        // The dummy form is loaded for every fixture test and unloaded in TearDown.
        frmDummy::Load();
        setMessageSink([this](const ShownMessage& m) { messages << m.text; });
    }
    void TearDown() override {
        // Clears the sink, the dummy form, the open hook and the shared dialog so nothing carries
        // over into the next test.
        setMessageSink({});
        frmDummy::Unload();
        CommonDialog::SetOpenHook({});
        CommonDialog1() = CommonDialog();
    }
    QTemporaryDir folder;
    QStringList messages;
};
} // namespace

// Width 0.75 and height 0.36 of the screen width, left at an eighth of the width, top at half the
// screen height less the picture height / 1.75: 28800 gives 3600, 21600 and 10368, and 16200 gives
// a top of 8100 - 5924.57.
TEST(WelcomeLayout, PictureSizeFollowsTheScreenWidthOnly) {
    const struct {
        QSizeF screen;
        QRectF picture;
    } cases[] = {
        // 16:9: 0.75 and 0.36 of 28800; top 8100 - 10368 / 1.75
        {{28800, 16200}, {3600, 8100 - 10368 / 1.75, 21600, 10368}},
        // 4:3: 0.75 and 0.36 of 15360; top 5760 - 5529.6 / 1.75
        {{15360, 11520}, {1920, 5760 - 5529.6 / 1.75, 11520, 5529.6}},
        // Same width, taller screen: only the top moves.
        {{15360, 20000}, {1920, 10000 - 5529.6 / 1.75, 11520, 5529.6}},
    };
    for (const auto& c : cases) {
        const WelcomeLayout layout = welcomeLayout(c.screen);
        EXPECT_EQ(layout.window, QRectF(QPointF(0, 0), c.screen));
        EXPECT_NEAR(layout.picture.left(), c.picture.left(), 1e-6);
        EXPECT_NEAR(layout.picture.top(), c.picture.top(), 1e-6);
        EXPECT_NEAR(layout.picture.width(), c.picture.width(), 1e-6);
        EXPECT_NEAR(layout.picture.height(), c.picture.height(), 1e-6);
    }
}

TEST(ArrangeRects, HorizontalTilesStackAndVerticalTilesStandSideBySide) {
    const QSize area(300, 600);
    // With 600 by 300 and three windows, horizontal tiles are 200 high and full width, vertical
    // ones 100 wide and full height.
    EXPECT_EQ(arrangeRects(Arrangement::TileHorizontal, area, 3, 20),
              (QList<QRect>{{0, 0, 300, 200}, {0, 200, 300, 200}, {0, 400, 300, 200}}));
    EXPECT_EQ(arrangeRects(Arrangement::TileVertical, area, 3, 20),
              (QList<QRect>{{0, 0, 100, 600}, {100, 0, 100, 600}, {200, 0, 100, 600}}));
    // Cascade with two windows: each 20 smaller than the area in both directions, the second
    // shifted by 20.
    EXPECT_EQ(arrangeRects(Arrangement::Cascade, area, 2, 20),
              (QList<QRect>{{0, 0, 280, 580}, {20, 20, 280, 580}}));
}

TEST_F(ShellWindowsTest, MainWindowLoadsItsValuesMenusAndWelcomeWindow) {
    // An INI file with another section already present must keep it, with the program's section
    // appended after it.
    QFile ini(folder.path() + "/Kinetra.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Other]\nx=1\n");
    ini.close();

    frmMDIGolf window;
    EXPECT_EQ(window.windowTitle(), "Motionix");
    const QSizeF screen = screenSizeTwips();
    // The screen size in twips divided by 20.
    EXPECT_FLOAT_EQ(app().UnitX, float(screen.width() / 20));
    EXPECT_FLOAT_EQ(app().UnitY, float(screen.height() / 20));
    EXPECT_EQ(app().CipherKey, "q");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(),
              "[Other]\nx=1\n[Kinetra]\nappdir=" + folder.path().toLocal8Bit() + "\n");

    EXPECT_EQ(captions(window.mnuFile), (QStringList{"Single view", "Multiple view", "Model view",
                                                     "-", "Memo Pad", "-", "Exit Motionix"}));
    EXPECT_EQ(captions(window.mnuWindows),
              (QStringList{"Tile Horizontal", "Tile Vertical", "Cascade"}));
    EXPECT_EQ(captions(window.mnuHelp),
              (QStringList{"Motionix help", "Golf swing biomechanics", "-", "About Motionix..."}));

    // The welcome window is the only child, frameless, at the origin and as large as the screen.
    const QList<QMdiSubWindow*> children = window.MDIArea->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->widget(), window.Welcome);
    EXPECT_EQ(window.Welcome->windowTitle(), "Main");
    EXPECT_TRUE(children[0]->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(children[0]->size(), QGuiApplication::primaryScreen()->geometry().size());
}

TEST_F(ShellWindowsTest, EachViewOpensOnceAndAfreshAfterClosing) {
    frmMDIGolf window;
    window.show();
    // Member-function pointers run the same checks against each of the three views.
    const struct {
        const char* name;
        void (frmMDIGolf::*open)();
        QMdiSubWindow* (frmMDIGolf::*current)() const;
    } views[] = {
        {"single", &frmMDIGolf::mnuSingleView_Click, &frmMDIGolf::SingleView},
        {"multiple", &frmMDIGolf::mnuMultipleView_Click, &frmMDIGolf::MultipleView},
        {"model", &frmMDIGolf::mnuModelView_Click, &frmMDIGolf::ModelView},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        (window.*view.open)();
        QPointer<QMdiSubWindow> first = (window.*view.current)();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isMaximized());
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        // The mark tells the reopened window apart from a fresh one.
        first->widget()->setProperty("touched", true);

        // The welcome window is made current so that reopening must bring the view back in front.
        window.MDIArea->setActiveSubWindow(window.MDIArea->subWindowList().first());
        (window.*view.open)();
        EXPECT_EQ((window.*view.current)(), first.data());
        EXPECT_EQ(window.MDIArea->currentSubWindow(), first.data());
        EXPECT_TRUE(first->widget()->property("touched").toBool());

        first->close();
        // The view is forgotten as soon as it closes, before its deletion.
        EXPECT_EQ((window.*view.current)(), nullptr);
        (window.*view.open)();
        discardClosedWindows();
        EXPECT_FALSE(first);
        ASSERT_TRUE((window.*view.current)());
        // The reopened view carries no mark, so it is a new widget.
        EXPECT_FALSE((window.*view.current)()->widget()->property("touched").isValid());
    }
    // Welcome plus one window per view.
    EXPECT_EQ(window.MDIArea->subWindowList().size(), 4);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The views and the About box show the picture store's pictures for as long as
// they live; the About box even stays on screen after the main window closes.
TEST_F(ShellWindowsTest, TheProgramsEndTakesItsWindowsDownBeforeThePictureStore) {
    // Redirects the cache into the temporary folder.
    qputenv("XDG_CACHE_HOME", (folder.path() + "/cache").toUtf8());
    auto window = std::make_unique<frmMDIGolf>();
    window->show();
    window->mnuSingleView_Click();
    window->mnuMultipleView_Click();
    window->mnuModelView_Click();
    window->mnuAbout_Click();
    // Opening help creates the help viewer, which must also be gone after the program ends.
    OpenHelpFile(KINETRA_APPDIR "/kinetra help.hlp");
    const QList<QObject*> windows = {window->SingleView(),   window->MultipleView(),
                                     window->ModelView(),    window->Splash(),
                                     HelpViewer::instance(), window.get()};
    ASSERT_FALSE(windows.contains(nullptr));
    QStringList gone;
    QStringList goneAfterTheStore;
    for (QObject* w : windows) {
        // goneAfterTheStore collects any window destroyed after the dummy form's instance has
        // gone.
        QObject::connect(w, &QObject::destroyed, [&, name = QString(w->metaObject()->className())] {
            gone << name;
            if (!frmDummy::Instance())
                goneAfterTheStore << name;
        });
    }

    QSignalSpy closed(window.get(), &frmMDIGolf::Closed);
    // Closing the main window signals Closed once but destroys nothing, and the About box stays
    // shown.
    window->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_TRUE(window->Splash()->isVisible());
    ASSERT_NE(frmDummy::Instance(), nullptr);

    // EndProgram takes ownership and must destroy every window before the dummy form.
    EndProgram(std::move(window));
    EXPECT_EQ(gone.size(), windows.size()) << gone.join(' ').toStdString();
    EXPECT_TRUE(goneAfterTheStore.isEmpty()) << goneAfterTheStore.join(' ').toStdString();
    EXPECT_EQ(frmDummy::Instance(), nullptr);
    EXPECT_EQ(HelpViewer::instance(), nullptr);
}

// Restored or made small, a view keeps a usable size and scrolls to every control.
TEST_F(ShellWindowsTest, ViewsRestoreToAUsableSizeAndScrollWhenSmall) {
    frmMDIGolf window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    using View = QMdiSubWindow* (frmMDIGolf::*)() const;
    const struct {
        void (frmMDIGolf::*open)();
        View current;
    } views[] = {{&frmMDIGolf::mnuSingleView_Click, &frmMDIGolf::SingleView},
                 {&frmMDIGolf::mnuMultipleView_Click, &frmMDIGolf::MultipleView},
                 {&frmMDIGolf::mnuModelView_Click, &frmMDIGolf::ModelView}};
    const QSize area = window.MDIArea->viewport()->size();
    for (const auto& view : views) {
        (window.*view.open)();
        QMdiSubWindow* child = (window.*view.current)();
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->isMaximized());
        auto* scroll = qobject_cast<QScrollArea*>(child->widget());
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->windowTitle().isEmpty());
        child->showNormal();
        QCoreApplication::processEvents();
        // The restored window must cover between half and four fifths of the viewport area.
        const double share =
            double(child->width()) * child->height() / (area.width() * area.height());
        EXPECT_GT(share, 0.5);
        EXPECT_LT(share, 0.8);
        // Every control of the view can be scrolled into sight.
        QWidget* content = scroll->widget();
        for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls cannot be scrolled into sight.
            if (control->isHidden())
                continue;
            scroll->ensureWidgetVisible(control, 0, 0);
            // The viewport's rectangle in the content's coordinates after scrolling.
            const QRect shown(content->mapFrom(scroll->viewport(), QPoint(0, 0)),
                              scroll->viewport()->size());
            EXPECT_TRUE(shown.intersects(control->geometry()))
                << control->metaObject()->className();
        }
        // Maximised again before the next view opens.
        child->showMaximized();
    }
}

TEST_F(ShellWindowsTest, WindowListBringsBackTheWelcomeWindow) {
    frmMDIGolf window;
    window.show();
    window.mnuSingleView_Click();
    // The window list is rebuilt when the menu is about to show: three commands, a separator and
    // one entry per child window, the welcome window first.
    emit window.mnuWindows->aboutToShow();
    const QStringList entries = captions(window.mnuWindows);
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"Tile Horizontal", "Tile Vertical", "Cascade", "-"}));
    EXPECT_EQ(entries[4], "&1 Main");

    // Triggering the entry makes the welcome window current.
    window.mnuWindows->actions()[4]->trigger();
    EXPECT_EQ(window.MDIArea->currentSubWindow()->widget(), window.Welcome);

    // Listing again does not pile up entries.
    emit window.mnuWindows->aboutToShow();
    // Rebuilding replaces the entries rather than adding to them.
    EXPECT_EQ(window.mnuWindows->actions().size(), 6);
}

TEST_F(ShellWindowsTest, ArrangeCommandsArrangeEveryChildWindowWelcomeIncluded) {
    frmMDIGolf window;
    window.resize(800, 600);
    window.show();
    window.mnuSingleView_Click();
    QMdiSubWindow* welcome = window.MDIArea->subWindowList().first();
    QMdiSubWindow* view = window.SingleView();
    ASSERT_TRUE(view);
    const QSize area = window.MDIArea->viewport()->size();

    window.mnuTileHorizontal_Click();
    EXPECT_FALSE(view->isMaximized());
    EXPECT_EQ(welcome->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    // The remainder of an odd size goes to the second window: a height of 575 gives 287 and 288.
    EXPECT_EQ(view->geometry(),
              QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));

    window.mnuTileVertical_Click();
    EXPECT_EQ(welcome->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(view->geometry(),
              QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()));
}

TEST_F(ShellWindowsTest, MemoPadStartsNotaraOnTheNotesFileAndLeavesTheClipboard) {
    const QString marker = folder.path() + "/started";
    QFile notara(folder.path() + "/Notara");
    ASSERT_TRUE(notara.open(QIODevice::WriteOnly));
    // The script appends its first argument as a line to the file started beside it, so each start
    // leaves one line.
    notara.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/started\"\n");
    notara.close();
    notara.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    frmMDIGolf window;
    QGuiApplication::clipboard()->setText("what the user copied");
    window.mnuMemoPad_Click();
    window.mnuMemoPad_Click();
    // The command must not leave its own text on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "what the user copied");

    // Each use starts Notara on the notes file, and nothing waits for it.
    const QByteArray notes = (folder.path() + "/Kinetra.rtf").toUtf8();
    QByteArray lines;
    // The process runs on its own, so the marker file is polled every 20 ms for up to 10 seconds
    // until both lines arrive.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QTest::qWait(20)) {
        QFile file(marker);
        if (file.open(QIODevice::ReadOnly) && (lines = file.readAll()).count('\n') >= 2)
            break;
    }
    EXPECT_EQ(lines, notes + "\n" + notes + "\n");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShellWindowsTest, MemoPadWithoutNotaraFailsQuietly) {
    frmMDIGolf window;
    try {
        // The direct call reports the missing program, while the menu command below swallows the
        // error without a message.
        StartMemoPad(folder.path());
        ADD_FAILURE() << "a missing Notara must fail";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::FileNotFound);
    }
    window.mnuMemoPad_Click();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShellWindowsTest, HelpCommandsWithMissingFilesShowNothing) {
    frmMDIGolf window;
    window.show();
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    window.mnuMotionixHelp_Click();
    // The first help command leaves CancelError false and the second sets it; both name a file in
    // the program folder.
    EXPECT_FALSE(CommonDialog1().CancelError);
    EXPECT_EQ(CommonDialog1().HelpFile, folder.path() + "/kinetra help.hlp");
    EXPECT_EQ(CommonDialog1().HelpCommand, CommonDialog::HelpFinder);

    window.mnuGolfBiomechanics_Click();
    EXPECT_TRUE(CommonDialog1().CancelError);
    EXPECT_EQ(CommonDialog1().HelpFile, folder.path() + "/golf biomechanics.hlp");

    EXPECT_TRUE(messages.isEmpty());
    int visible = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        visible += widget->isVisible() && widget != &window;
    EXPECT_EQ(visible, 0);
    // No window was created or shown for the missing files.
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore);
}

TEST_F(ShellWindowsTest, SharedDialogReportsCancelAsTheSettingsSay) {
    CommonDialog& dialog = CommonDialog1();
    QString offered;
    QString answer = "/videos/golfswing1.mpg";
    // The hook answers the dialog in place of a user; an empty answer means cancel.
    CommonDialog::SetOpenHook([&](const CommonDialog& d) {
        offered = d.DialogTitle;
        return answer;
    });
    dialog.DialogTitle = "Open Golfswing Files";
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, "/videos/golfswing1.mpg");
    EXPECT_EQ(offered, "Open Golfswing Files");

    answer.clear();
    dialog.ShowOpen();
    // Cancel without CancelError gives an empty FileName and no exception.
    EXPECT_EQ(dialog.FileName, "");

    dialog.FileName = "/videos/kept.mpg";
    dialog.CancelError = true;
    try {
        dialog.ShowOpen();
        ADD_FAILURE() << "cancel must raise";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.IsCancel());
    }
    // A cancel that raises keeps the earlier FileName.
    EXPECT_EQ(dialog.FileName, "/videos/kept.mpg");
}

TEST(CommonDialogFilter, PairsBecomeNameFilters) {
    const struct {
        QString filter;
        QStringList expected;
    } cases[] = {
        {"Video files (*.mpg)|golfswing*.mpg|Video files (*.avi)|golfswing*.avi",
         {"Video files (*.mpg) (golfswing*.mpg)", "Video files (*.avi) (golfswing*.avi)"}},
        {"Videos|*.mpg;*.avi|All|*.*", {"Videos (*.mpg *.avi)", "All (*)"}},
        {"Lonely description", {"Lonely description (*)"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CommonDialog dialog;
        dialog.Filter = c.filter;
        EXPECT_EQ(dialog.NameFilters(), c.expected) << c.filter.toStdString();
    }
}

TEST_F(ShellWindowsTest, MissingIntroCountsAsEndedOnceTheEventLoopRuns) {
    frmStart start;
    QSignalSpy ended(&start, &frmStart::IntroEnded);
    EXPECT_EQ(start.windowTitle(), "Form1");
    EXPECT_EQ(ended.count(), 0);
    // The missing intro ends on the first pass of the event loop, once only, with the form hidden.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(start.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ShellWindowsTest, AboutBoxIsModelessSingleAndShowsTheBuildVersion) {
    frmMDIGolf window;
    window.show();
    window.mnuAbout_Click();
    QPointer<frmSplash> splash = window.Splash();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->isModal());
    EXPECT_EQ(splash->lblVersion->text(), QString("Version ") + KINETRA_VERSION_TEXT);
    EXPECT_EQ(splash->lblProductName->text(), "Kinetra");
    EXPECT_EQ(splash->lblCompanyProduct->text(), "Motionix for Windows");
    // 7380 by 4245 twips in pixels.
    EXPECT_EQ(splash->size(), twipRect(0, 0, 7380, 4245).size());

    // A second command reuses the open box instead of adding another.
    window.mnuAbout_Click();
    EXPECT_EQ(window.Splash(), splash.data());
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<frmSplash*>(widget) != nullptr;
    EXPECT_EQ(boxes, 1);

    splash->close();
    discardClosedWindows();
    EXPECT_FALSE(splash);
    window.mnuAbout_Click();
    EXPECT_TRUE(window.Splash());
}

TEST_F(ShellWindowsTest, AboutBoxClosesOnCharacterKeysOnly) {
    const struct {
        Qt::Key key;
        bool closes;
    } cases[] = {
        {Qt::Key_Return, true}, {Qt::Key_Escape, true}, {Qt::Key_A, true},
        {Qt::Key_7, true},      {Qt::Key_Space, true},  {Qt::Key_Left, false},
        {Qt::Key_F1, false},    {Qt::Key_Shift, false}, {Qt::Key_Tab, false},
    };
    for (const auto& c : cases) {
        for (bool toButton : {true, false}) {
            SCOPED_TRACE(QTest::toString(c.key));
            auto* splash = new frmSplash;
            splash->show();
            QTest::keyClick(toButton ? static_cast<QWidget*>(splash->cmbOK) : splash, c.key);
            EXPECT_EQ(!splash->isVisible(), c.closes);
            splash->close();
            discardClosedWindows();
        }
    }
}

TEST_F(ShellWindowsTest, AboutBoxClosesOnTheFrameAndOkButNotOnItsTexts) {
    const struct {
        const char* name;
        QWidget* (*target)(frmSplash&);
        QPoint at; // in the target; null: its centre
        bool closes;
    } cases[] = {
        {"frame's empty area", [](frmSplash& s) -> QWidget* { return s.Frame1; },
         QPoint(twipsToPixelsX(6500), twipsToPixelsY(500)), true},
        {"OK", [](frmSplash& s) -> QWidget* { return s.cmbOK; }, QPoint(), true},
        {"contact line", [](frmSplash& s) -> QWidget* { return s.lblCompany[3]; }, QPoint(), false},
        {"product name", [](frmSplash& s) -> QWidget* { return s.lblProductName; }, QPoint(),
         false},
        {"logo", [](frmSplash& s) -> QWidget* { return s.imgLogo; }, QPoint(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* splash = new frmSplash;
        splash->show();
        QWidget* target = c.target(*splash);
        QTest::mouseClick(target, Qt::LeftButton, {},
                          c.at.isNull() ? target->rect().center() : c.at);
        EXPECT_EQ(!splash->isVisible(), c.closes);
        splash->close();
        discardClosedWindows();
    }
}
