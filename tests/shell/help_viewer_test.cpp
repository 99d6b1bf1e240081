/*
 * Tests the help viewer that shows the program's help files. The fixture points the cache at a
 * temporary folder once for the whole suite and deletes the viewer instance after each test, so
 * each test starts with no viewer. Tests open files and topic numbers through OpenHelpFile and
 * OpenHelpTopic, then read back the viewer's page title, tabs and current page; errorNumber turns
 * a thrown ProgramError into its number so that failures can be compared. Other tests drive the
 * contents list with mouse and keys, run the full-text search, use What's This mode and F1 on
 * widgets given help topics, and check every link and index entry against the stored help data.
 */
#include "common/program_error.h"
#include "shell/app_context.h"
#include "shell/help_viewer.h"
#include "shell/whats_this.h"

#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <gtest/gtest.h>

namespace {

// Both help files are taken from the folder the build passes in as KINETRA_APPDIR, and every test
// here expects them to be present there.
const QString kGuide = QStringLiteral(KINETRA_APPDIR "/kinetra help.hlp");
const QString kBook = QStringLiteral(KINETRA_APPDIR "/golf biomechanics.hlp");

class HelpViewerTest : public ::testing::Test {
protected:
    // Runs once, before any test has created a viewer, so the temporary cache folder is already
    // set when the first help file is indexed.
    static void SetUpTestSuite() {
        // Each test program indexes the help files in a cache of its own.
        cache_ = new QTemporaryDir;
        qputenv("XDG_CACHE_HOME", cache_->path().toUtf8());
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the folder and everything indexed into it.
        delete cache_;
        cache_ = nullptr;
    }
    // Deleting a null instance does nothing, so tests that never open the viewer are fine; the
    // What's This test relies on this reset to see no viewer at its start.
    void TearDown() override { delete HelpViewer::instance(); }

    static QTemporaryDir* cache_;
};
QTemporaryDir* HelpViewerTest::cache_ = nullptr;

// Returns the number of a ProgramError thrown by work, or 0 when work returns normally; any other
// exception passes through to the test.
int errorNumber(const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramError& error) {
        return error.Number();
    }
    return 0;
}

TEST_F(HelpViewerTest, BothFilesOpenAtTheirContentsInOneWindow) {
    struct Case {
        QString file;
        QString home;
    };
    HelpViewer* first = nullptr;
    // The second case must reuse the window made by the first, switch it to the other file, go
    // back to the contents tab (index 0) and show that file's home page. A count above 500
    // characters rules out an empty page.
    for (const Case& c : {Case{kGuide, "Kinetra Help"}, Case{kBook, "Golf Swing Biomechanics"}}) {
        SCOPED_TRACE(c.file.toStdString());
        OpenHelpFile(c.file);
        HelpViewer* viewer = HelpViewer::instance();
        ASSERT_NE(viewer, nullptr);
        if (!first)
            first = viewer;
        EXPECT_EQ(viewer, first);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->helpFile(), c.file);
        EXPECT_EQ(viewer->tabs()->currentIndex(), 0);
        EXPECT_EQ(viewer->pageTitle(), c.home);
        EXPECT_TRUE(viewer->windowTitle().contains(c.home));
        EXPECT_GT(viewer->browser()->document()->characterCount(), 500);
    }
}

TEST_F(HelpViewerTest, EveryTopicNumberOpensItsPage) {
    const std::pair<int, const char*> topics[] = {
        {2001, "The swing video"},
        {2002, "Opening a swing video"},
        {2003, "The Graph Control button"},
        {2004, "Displacement, Velocity and Acceleration"},
        {2005, "The video controls"},
        {3001, "The video windows"},
        {3002, "Zoom"},
        {3003, "Draw Angles"},
        {3004, "Draw Lines"},
        {3005, "The window buttons"},
        {3006, "The video controls and frame counter"},
        {4002, "Show Model Image"},
        {4003, "Adjust Model Image"},
        {4004, "Play Video and the video roller"},
        {4005, "The model roller"},
        {4006, "The model scroll bars"},
    };
    for (const auto& [number, title] : topics) {
        SCOPED_TRACE(number);
        OpenHelpTopic(kGuide, number);
        EXPECT_EQ(HelpViewer::instance()->pageTitle(), QString::fromUtf8(title));
    }
    // 9999 is not among the numbers above, so asking for it is an error rather than an empty page.
    EXPECT_EQ(errorNumber([] { OpenHelpTopic(kGuide, 9999); }), ErrorNumber::InvalidProcedureCall);
}

// A click on a topic in the contents opens it. The arrow keys only move the mark,
// so that stepping through the list does not load every page on the way; Enter
// opens the marked topic.
TEST_F(HelpViewerTest, AClickOnATopicInTheContentsOpensIt) {
    OpenHelpFile(kGuide);
    HelpViewer* viewer = HelpViewer::instance();
    // The window must be mapped before mouse clicks, because clicks are sent to visual positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    auto* contents = qobject_cast<QHelpContentWidget*>(viewer->tabs()->widget(0));
    ASSERT_NE(contents, nullptr);
    auto* model = qobject_cast<QHelpContentModel*>(contents->model());
    // The contents model is filled in the background; this waits up to 10 s until it is done and
    // holds at least one row.
    ASSERT_TRUE(QTest::qWaitFor(
        [model] { return !model->isCreatingContents() && model->rowCount() > 0; }, 10000));
    // Row 0 at the top is the book, and its children are the topics; two are needed so the Down
    // key has a second topic to move to.
    const QModelIndex book = model->index(0, 0);
    ASSERT_GE(model->rowCount(book), 2);
    const QModelIndex first = model->index(0, 0, book);
    const QModelIndex second = model->index(1, 0, book);
    const QUrl home = viewer->currentPage();
    // If the first topic were the home page, the click check below would pass without any
    // navigation.
    ASSERT_NE(model->contentItemAt(first)->url(), home);

    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualRect(first).center());
    EXPECT_EQ(viewer->currentPage(), model->contentItemAt(first)->url());
    EXPECT_EQ(contents->currentIndex(), first);

    // The tree needs focus for the arrow and Enter keys to move its current index.
    contents->setFocus();
    QTest::keyClick(contents, Qt::Key_Down);
    EXPECT_EQ(contents->currentIndex(), second);
    EXPECT_EQ(viewer->currentPage(), model->contentItemAt(first)->url());
    QTest::keyClick(contents, Qt::Key_Return);
    EXPECT_EQ(viewer->currentPage(), model->contentItemAt(second)->url());
}

TEST_F(HelpViewerTest, MissingOrForeignFileThrowsAndLeavesTheViewerAlone) {
    QTemporaryDir folder;
    const QString notHelp = folder.filePath("notes.hlp");
    QFile file(notHelp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file with the help extension but other content, so both a missing file and a foreign file
    // are tried below.
    file.write("{\\rtf1 not a help file}");
    file.close();

    OpenHelpTopic(kGuide, 3002);
    const QUrl shown = HelpViewer::instance()->currentPage();
    for (const QString& bad : {folder.filePath("missing.hlp"), notHelp}) {
        SCOPED_TRACE(bad.toStdString());
        // Both entry points report FileNotFound for either bad file, and neither may replace what
        // the viewer already shows.
        EXPECT_EQ(errorNumber([&] { OpenHelpFile(bad); }), ErrorNumber::FileNotFound);
        EXPECT_EQ(errorNumber([&] { OpenHelpTopic(bad, 2001); }), ErrorNumber::FileNotFound);
    }
    ASSERT_NE(HelpViewer::instance(), nullptr);
    EXPECT_EQ(HelpViewer::instance()->helpFile(), kGuide);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), shown);
}

TEST_F(HelpViewerTest, FullTextSearchFindsAPageByAWordInIt) {
    OpenHelpFile(kBook);
    HelpViewer* viewer = HelpViewer::instance();
    // Indexing can take long; the search is started only once the viewer reports that indexing is
    // over, waiting up to 60 s.
    ASSERT_TRUE(QTest::qWaitFor([viewer] { return !viewer->isIndexing(); }, 60000));

    QHelpSearchEngine* search = viewer->searchEngine();
    // The spy is made before the first search so its signal cannot be missed; each later wait()
    // waits for the next emission.
    QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
    search->search(QStringLiteral("pendulum"));
    ASSERT_TRUE(finished.wait(30000));
    QStringList pages;
    // Asks for results 0 to count, which is every hit; only file names are kept so the check does
    // not depend on the help namespace in the URL.
    for (const QHelpSearchResult& result : search->searchResults(0, search->searchResultCount()))
        pages << result.url().fileName();
    EXPECT_TRUE(pages.contains("double_pendulum.html")) << pages.join(' ').toStdString();

    // A word that no page contains must give zero results.
    search->search(QStringLiteral("xylophone"));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(search->searchResultCount(), 0);
}

TEST_F(HelpViewerTest, WhatsThisClickAndHelpKeyOpenTheControlsTopic) {
    // The widget help calls below locate the help file through this application folder.
    app().AppPath = QStringLiteral(KINETRA_APPDIR);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* zoom = new QWidget;
    // A child with no topic of its own: helpTopic on it must give its parent's 3002, so topics are
    // inherited from ancestors.
    auto* zoomPart = new QWidget(zoom);
    zoomPart->setGeometry(0, 0, 40, 40);
    zoom->setMinimumSize(60, 60);
    auto* roller = new QWidget;
    roller->setMinimumSize(60, 60);
    // Strong focus lets the roller take focus, so F1 is delivered to it.
    roller->setFocusPolicy(Qt::StrongFocus);
    auto* graph = new QWidget;
    graph->setMinimumSize(60, 60);
    layout->addWidget(zoom);
    layout->addWidget(roller);
    layout->addWidget(graph);
    setHelpTopic(zoom, 3002);
    setHelpTopic(roller, 4005);
    // Topic 0 means no help; a click on graph in What's This mode must end the mode without
    // opening a viewer.
    setHelpTopic(graph, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(helpTopic(zoomPart), 3002);
    EXPECT_EQ(helpTopic(graph), 0);

    enterWhatsThisMode();
    QTest::mouseClick(graph, Qt::LeftButton);
    EXPECT_EQ(HelpViewer::instance(), nullptr);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());

    enterWhatsThisMode();
    // (5, 5) lies inside zoomPart's 40 x 40 area, so the click hits the child, not its parent.
    QTest::mouseClick(zoomPart, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(HelpViewer::instance(), nullptr);
    EXPECT_EQ(HelpViewer::instance()->pageTitle(), "Zoom");
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());

    // Activating the window first ensures the F1 key reaches the focused roller.
    window.activateWindow();
    roller->setFocus();
    QTest::keyClick(roller, Qt::Key_F1);
    EXPECT_EQ(HelpViewer::instance()->pageTitle(), "The model roller");
}

// Every link, picture and index entry of both books leads somewhere: a broken
// reference shows the reader an empty page, a missing picture or the wrong place.
TEST_F(HelpViewerTest, EveryLinkPictureAndIndexEntryResolves) {
    // reference captures each href or src value and anchor each name value; together they check a
    // link's file and the fragment inside it.
    const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
    const QRegularExpression anchor(QStringLiteral(R"re(name="([^"]+)")re"));
    for (const QString& file : {kGuide, kBook}) {
        SCOPED_TRACE(file.toStdString());
        OpenHelpFile(file);
        // A separate core engine opened on the viewer engine's collection file gives direct access
        // to the stored files and keywords.
        auto* engine = HelpViewer::instance()->findChild<QHelpEngine*>();
        QHelpEngineCore core(engine->collectionFile());
        core.setUsesFilterEngine(true);
        ASSERT_TRUE(core.setupData());
        // For a link such as a.html#x, a.html must have data, and when a fragment is given the
        // page must contain name="x".
        const auto expectResolves = [&](const QUrl& from, const QUrl& target) {
            QUrl document = target;
            document.setFragment(QString());
            const QByteArray data = core.fileData(document);
            EXPECT_FALSE(data.isEmpty())
                << from.toString().toStdString() << " -> " << target.toString().toStdString();
            if (!target.hasFragment())
                return;
            QStringList names;
            for (const auto& name : anchor.globalMatch(QString::fromUtf8(data)))
                names << name.captured(1);
            EXPECT_TRUE(names.contains(target.fragment()))
                << from.toString().toStdString() << " -> " << target.toString().toStdString();
        };

        // Lists every html file of this file's namespace; at least 10 are required so an empty
        // list cannot pass the loop trivially.
        const QString nameSpace = QHelpEngineCore::namespaceName(file);
        const QList<QUrl> pages = core.files(nameSpace, QString(), QStringLiteral("html"));
        ASSERT_GE(pages.size(), 10);
        for (const QUrl& page : pages) {
            const QString html = QString::fromUtf8(core.fileData(page));
            for (const auto& match : reference.globalMatch(html)) {
                // Relative links are resolved against the page's own URL; only qthelp targets are
                // checked, so outside links such as http are skipped.
                const QUrl target = page.resolved(QUrl(match.captured(1)));
                if (target.scheme() == QLatin1String("qthelp"))
                    expectResolves(page, target);
            }
        }

        // The index model is also filled in the background, so it is waited for before its
        // keywords are read.
        QHelpIndexModel* index = engine->indexModel();
        QTest::qWaitFor([index] { return !index->isCreatingIndex() && index->rowCount() > 0; },
                        10000);
        const QStringList keywords = index->stringList();
        ASSERT_GE(keywords.size(), 20);
        for (const QString& keyword : keywords) {
            // Each keyword must lead to at least one page, and each of its links must resolve; the
            // keyword serves only as the label in failure messages.
            const QList<QHelpLink> links = core.documentsForKeyword(keyword);
            EXPECT_FALSE(links.isEmpty()) << keyword.toStdString();
            for (const QHelpLink& link : links)
                expectResolves(QUrl(keyword), link.url);
        }
    }
}

} // namespace
