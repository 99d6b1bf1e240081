/*
 * Shows compiled Qt help files in one reusable main window, with contents, index and full-text
 * search panes beside a page browser. showFile first checks the file and builds a QHelpEngine on a
 * collection kept per file in the user's cache, and only then touches the window. It creates the
 * window once and tracks it with a QPointer, which clears when the window deletes itself on close;
 * for a different file it tears down the panes with unload and rebuilds them with load.
 * HelpBrowser fetches qthelp pages, style sheets and images from the engine and rasterises SVG
 * pictures at the screen's pixel ratio. OpenHelpFile and OpenHelpTopic, called by
 * CommonDialog::ShowHelp, open the topics window or a numbered topic.
 */
#include "shell/help_viewer.h"

#include "common/program_error.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

// Shows the pages of a help engine; pictures drawn as SVG are rendered here so
// they stay sharp and need no image plug-in.
class HelpBrowser : public QTextBrowser {
public:
    // Automatic link following is off, so every click goes through the handler below. qthelp and
    // relative links load in place, and any other scheme is handed to the desktop's default
    // handler.
    HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme() == QLatin1String("qthelp") || url.isRelative())
                setSource(url);
            else
                QDesktopServices::openUrl(url);
        });
    }

    // Every resource a page needs passes through here, and an empty QVariant tells QTextBrowser
    // the resource is missing.
    QVariant loadResource(int type, const QUrl& name) override {
        // Style sheets arrive as written in the page, relative to it.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        // Resources that are not help resources, such as plain file URLs, are left to
        // QTextBrowser's own loader.
        if (url.scheme() != QLatin1String("qthelp"))
            return QTextBrowser::loadResource(type, url);
        const QByteArray data = engine_->fileData(url);
        // The engine returns empty data for a path the file does not hold, so a broken link or
        // picture shows nothing instead of raising an error.
        if (data.isEmpty())
            return {};
        if (type == QTextDocument::ImageResource &&
            url.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            return renderSvg(data);
        // HTML and style sheets are decoded as UTF-8 text. Anything else, such as PNG images, is
        // returned as raw bytes for QTextDocument to decode.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }

private:
    QVariant renderSvg(const QByteArray& data) const {
        QSvgRenderer renderer(data);
        if (!renderer.isValid())
            return {};
        // For example, a 100x50 SVG on a screen with ratio 2 is drawn into 200x100 pixels. Setting
        // the ratio on the image keeps its layout size at 100x50.
        const qreal ratio = devicePixelRatioF();
        QImage image((QSizeF(renderer.defaultSize()) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(ratio);
        return image;
    }

    QHelpEngine* engine_;
};

namespace {

// Each collection folder has a file by this name holding the help file's canonical path, size and
// modification time.
const char* const kStampFile = "source";

QString notFound(const QString& helpFile, const QString& why) {
    return QStringLiteral("The help file %1 %2.").arg(QDir::toNativeSeparators(helpFile), why);
}

// Help files are indexed into a collection in the user's cache: the program
// folder may be read-only. One collection per help file, rebuilt whenever the
// file changes, so the contents and the search words never go stale.
QString collectionFor(const QFileInfo& file) {
    // When the platform gives no cache location, a folder under the temporary directory is used
    // instead.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/kinetra");
    // The folder name is the first 16 hex characters of the SHA-1 of the canonical path, so the
    // same help file always maps to the same folder.
    const QByteArray key =
        QCryptographicHash::hash(file.canonicalFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const QString folder = base + QStringLiteral("/help/") + QString::fromLatin1(key);
    // Changing the file's size or modification time, for example by saving a new build of it,
    // makes this stamp differ from the stored one.
    const QByteArray stamp = QStringLiteral("%1\n%2\n%3\n")
                                 .arg(file.canonicalFilePath())
                                 .arg(file.size())
                                 .arg(file.lastModified().toMSecsSinceEpoch())
                                 .toUtf8();
    QFile stampFile(folder + '/' + QLatin1String(kStampFile));
    // A stamp file that is missing or unreadable counts as stale, as it is on first use.
    const bool fresh = stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp;
    stampFile.close();
    if (!fresh) {
        // The old collection is deleted so the engine registers and indexes the file from scratch.
        // If writing the stamp fails, the next call simply rebuilds again.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            stampFile.write(stamp);
    }
    return folder + QStringLiteral("/collection.qhc");
}

// Returns an engine owned by parent, with the help file registered, or throws. On failure it
// leaves neither an engine nor a collection folder behind.
QHelpEngine* openEngine(const QString& helpFile, QObject* parent) {
    const QFileInfo info(helpFile);
    if (!info.isFile())
        throw ProgramError(ErrorNumber::FileNotFound, notFound(helpFile, "was not found"));
    // An empty namespace means the file could not be read as a compressed help file.
    const QString nameSpace = QHelpEngineCore::namespaceName(info.absoluteFilePath());
    if (nameSpace.isEmpty())
        throw ProgramError(ErrorNumber::FileNotFound, notFound(helpFile, "is not a help file"));

    const QString collection = collectionFor(info);
    auto* engine = new QHelpEngine(collection, parent);
    // The engine is made writable so registerDocumentation can add the file; setupData opens the
    // collection or creates it.
    engine->setReadOnly(false);
    engine->setUsesFilterEngine(true);
    bool ready = engine->setupData();
    // A fresh collection has nothing registered, while a reused one already holds the namespace
    // and skips registering again.
    if (ready && !engine->registeredDocumentations().contains(nameSpace))
        ready = engine->registerDocumentation(info.canonicalFilePath());
    if (!ready) {
        const QString why = engine->error();
        delete engine;
        // The stamp has already been written, so without removing the folder the next call would
        // treat the broken collection as fresh and reuse it.
        QDir(QFileInfo(collection).path()).removeRecursively();
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("The help file %1 could not be indexed in %2: %3")
                               .arg(QDir::toNativeSeparators(helpFile),
                                    QDir::toNativeSeparators(QFileInfo(collection).path()), why));
    }
    return engine;
}

// The book's title and first page, stored in the file's meta data.
QString bookTitle(const QString& helpFile) {
    // With no title in the meta data, the file's name is used instead; for example, guide.qch
    // gives "guide".
    const QString title = QHelpEngineCore::metaData(helpFile, QStringLiteral("title")).toString();
    return title.isEmpty() ? QFileInfo(helpFile).completeBaseName() : title;
}

QUrl bookHome(const QString& helpFile) {
    // With no home in the meta data, an invalid URL is returned, and showPage ignores it, so Home
    // then does nothing.
    const QString home = QHelpEngineCore::metaData(helpFile, QStringLiteral("home")).toString();
    if (home.isEmpty())
        return {};
    return QUrl(
        QStringLiteral("qthelp://%1/%2").arg(QHelpEngineCore::namespaceName(helpFile), home));
}

} // namespace

QPointer<HelpViewer> HelpViewer::instance_;

HelpViewer* HelpViewer::instance() {
    return instance_.data();
}

HelpViewer::HelpViewer() {
    // The window is destroyed on close; instance_ then becomes null, and the next showFile builds
    // a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QApplication::windowIcon());
    resize(1060, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, on a 1024x768 work area the 1060x720 default is capped at 90 percent,
        // giving 922x691, and then centred.
        resize(size().boundedTo(area.size() * 0.9));
        move(area.center() - rect().center());
    }
}

HelpViewer::~HelpViewer() {
    unload();
}

HelpViewer* HelpViewer::showFile(const QString& helpFile) {
    const QString path = QFileInfo(helpFile).absoluteFilePath();
    HelpViewer* viewer = instance_.data();
    // Paths are compared in absolute form, so the same file reached by a relative name only raises
    // the open window.
    if (!viewer || viewer->helpFile_ != path) {
        // Check the file before touching an open window, so a bad file leaves it as it was.
        QHelpEngine* engine = openEngine(path, nullptr);
        if (!viewer) {
            viewer = new HelpViewer;
            instance_ = viewer;
        }
        viewer->unload();
        viewer->engine_ = engine;
        // Reparenting ties the engine's lifetime to the window, and unload also deletes it before
        // the next one is set.
        engine->setParent(viewer);
        viewer->load(path);
    }
    // A minimised window is restored, because show alone would leave it minimised.
    if (viewer->isMinimized())
        viewer->showNormal();
    else
        viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpViewer::unload() {
    // The panes use the engine's models: they go first.
    delete takeCentralWidget();
    // Only direct-child tool bars are removed. Each load adds a new navigation bar, so without
    // this the bars would pile up.
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        delete bar;
    browser_ = nullptr;
    tabs_ = nullptr;
    indexFilter_ = nullptr;
    delete engine_;
    engine_ = nullptr;
    // Any indexing of the previous engine ends with it, so the flag starts false again.
    indexing_ = false;
}

void HelpViewer::load(const QString& helpFile) {
    helpFile_ = helpFile;
    QHelpEngine* engine = engine_;

    auto* splitter = new QSplitter(Qt::Horizontal);
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);

    QHelpContentWidget* contents = engine->contentWidget();
    contents->setHeaderHidden(true);
    contents->setUniformRowHeights(true);
    tabs_->addTab(contents, tr("Contents"));

    auto* indexPane = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(4, 6, 4, 4);
    indexLayout->addWidget(new QLabel(tr("Type in the word to find:")));
    indexFilter_ = new QLineEdit;
    indexFilter_->setClearButtonEnabled(true);
    indexLayout->addWidget(indexFilter_);
    QHelpIndexWidget* index = engine->indexWidget();
    indexLayout->addWidget(index);
    tabs_->addTab(indexPane, tr("Index"));

    auto* searchPane = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(4, 6, 4, 4);
    QHelpSearchEngine* search = engine->searchEngine();
    QHelpSearchQueryWidget* query = search->queryWidget();
    query->setCompactMode(true);
    searchLayout->addWidget(query);
    searchLayout->addWidget(search->resultWidget(), 1);
    tabs_->addTab(searchPane, tr("Search"));

    // The browser is created without a parent; the splitter adopts it below.
    browser_ = new HelpBrowser(engine, nullptr);
    browser_->setFrameShape(QFrame::NoFrame);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The panes side starts 280 pixels wide, and the page takes the rest of the window's current
    // width.
    splitter->setSizes({280, width() - 280});
    setCentralWidget(splitter);

    auto* bar = addToolBar(tr("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"),
                                   browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"),
                                      browser_, &QTextBrowser::forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"), this,
                   [this] { showPage(homePage_); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both actions start disabled; the browser's availability signals enable them once there is
    // history.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Each page change updates the window title and marks that page in the contents when it has an
    // entry there.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this, contents](const QUrl& url) {
        updateTitle();
        const QModelIndex at = contents->indexOf(url);
        if (at.isValid())
            contents->setCurrentIndex(at);
    });

    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::showPage);
    // A click opens a topic too; the arrow keys only move the mark, so stepping
    // through the list does not load each page passed.
    connect(contents, &QHelpContentWidget::clicked, this, [this, engine](const QModelIndex& at) {
        if (const QHelpContentItem* item = engine->contentModel()->contentItemAt(at))
            showPage(item->url());
    });
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link) { showPage(link.url); });
    // A keyword can lead to several pages; the first one is shown instead of a choice.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links) {
                if (!links.isEmpty())
                    showPage(links.first().url);
            });
    // Each keystroke narrows the index list to matching keywords.
    connect(indexFilter_, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            &HelpViewer::showPage);
    connect(query, &QHelpSearchQueryWidget::search, search,
            [search, query] { search->search(query->searchInput()); });
    connect(search, &QHelpSearchEngine::indexingStarted, this, [this, query] {
        indexing_ = true;
        query->setEnabled(false);
    });
    connect(search, &QHelpSearchEngine::indexingFinished, this, [this, query] {
        indexing_ = false;
        query->setEnabled(true);
    });
    // The flag is set before scheduling, so the query stays disabled and isIndexing reports true
    // until indexingFinished arrives.
    indexing_ = true;
    query->setEnabled(false);
    search->scheduleIndexDocumentation();

    // The contents model is filled after the engine starts, so expanding the top level and marking
    // the current page wait for this signal.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [this, contents] {
                contents->expandToDepth(0);
                const QModelIndex at = contents->indexOf(currentPage());
                if (at.isValid())
                    contents->setCurrentIndex(at);
            });
    bookTitle_ = bookTitle(helpFile);
    homePage_ = bookHome(helpFile);
    updateTitle();
}

// Tab 0 is Contents, since load adds it first.
void HelpViewer::showTopicsWindow() {
    tabs_->setCurrentIndex(0);
    tabs_->currentWidget()->setFocus();
    showPage(homePage_);
}

// The topic number is looked up as a decimal identifier; for example, 120 looks for the identifier
// "120". The first matching page is shown.
void HelpViewer::showTopic(int topicNumber) {
    const QList<QHelpLink> pages = engine_->documentsForIdentifier(QString::number(topicNumber));
    if (pages.isEmpty())
        throw ProgramError(ErrorNumber::InvalidProcedureCall,
                           QStringLiteral("The help file %1 has no topic number %2.")
                               .arg(QDir::toNativeSeparators(helpFile_))
                               .arg(topicNumber));
    showPage(pages.first().url);
    browser_->setFocus();
}

void HelpViewer::showPage(const QUrl& url) {
    // Invalid URLs and the page already shown are skipped, so the history gains no duplicate
    // entries.
    if (url.isValid() && url != browser_->source())
        browser_->setSource(url);
}

void HelpViewer::updateTitle() {
    const QString page = pageTitle();
    // For example, page "Setup" in book "Guide" gives "Setup – Guide", while an untitled page, or
    // one titled like the book, gives "Guide".
    setWindowTitle(page.isEmpty() || page == bookTitle_
                       ? bookTitle_
                       : page + QStringLiteral(" – ") + bookTitle_);
}

// The browser is null before load and after unload, so an empty URL is returned then.
QUrl HelpViewer::currentPage() const {
    return browser_ ? browser_->source() : QUrl();
}

QString HelpViewer::pageTitle() const {
    return browser_ ? browser_->documentTitle() : QString();
}

QTextBrowser* HelpViewer::browser() const {
    return browser_;
}

QHelpSearchEngine* HelpViewer::searchEngine() const {
    return engine_ ? engine_->searchEngine() : nullptr;
}

void OpenHelpFile(const QString& helpFile) {
    HelpViewer::showFile(helpFile)->showTopicsWindow();
}

// A bad file throws before any window changes, but a missing topic number throws after the window
// is already shown.
void OpenHelpTopic(const QString& helpFile, int topicNumber) {
    HelpViewer::showFile(helpFile)->showTopic(topicNumber);
}
