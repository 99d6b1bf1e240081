#include "notepad/main_form.h"

#include "common/command_line.h"
#include "common/dialog_filter.h"
#include "common/failure.h"
#include "common/message_box.h"
#include "common/twips.h"
#include "notepad/document_window.h"
#include "notepad/menu_pictures.h"
#include "notepad/module3.h"
#include "notepad/open_rules.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFileFilter = QStringLiteral("Kinetra (*.rtf)|*.rtf|All Files (*.*)|*.*");
const QString kSaveQuestion = QStringLiteral("Do you wish to save current project?");

fMainform::FileDialogHook& fileDialogHook() {
    static fMainform::FileDialogHook hook;
    return hook;
}

fMainform::QuestionHook& questionHook() {
    static fMainform::QuestionHook hook;
    return hook;
}

// The ruler under the font boxes: inches with eighth ticks, as far as the band goes.
QPixmap rulerPicture(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(0xFF, 0xFF, 0xF0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, width - 1, height - 1);
    QFont font = painter.font();
    font.setPixelSize(std::max(7, height / 2));
    painter.setFont(font);
    const double eighth = twipsToPixelsX(1440) / 8.0;
    for (int i = 1; i * eighth < width; ++i) {
        const int x = static_cast<int>(i * eighth);
        const int tick = i % 8 == 0 ? height / 2 : (i % 4 == 0 ? height / 3 : height / 5);
        painter.drawLine(x, height - 1 - tick, x, height - 1);
        if (i % 8 == 0)
            painter.drawText(x + 2, font.pixelSize(), QString::number(i / 8));
    }
    return pixmap;
}

// The save question has no way out but its two answers: Escape and the box's close
// button would otherwise count as No and throw the document away.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fMainform::SetFileDialogHook(FileDialogHook hook) {
    fileDialogHook() = std::move(hook);
}
void fMainform::SetQuestionHook(QuestionHook hook) {
    questionHook() = std::move(hook);
}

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
    layout->addWidget(mdiArea_, 1);
    sbStatusBar_ = new QStatusBar(this);
    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar_->setSizeGripEnabled(true);
    sbStatusBar_->setFixedHeight(twipsToPixelsY(270));
    sbStatusBar_->addWidget(new QLabel(QStringLiteral("Status"), sbStatusBar_), 1);
    setStatusBar(sbStatusBar_);

    // Load steps, in their order: placement, the first document, the font boxes.
    ReadPlacement();
    if (file.isEmpty())
        OpenClipboardDocument();
    else
        OpenFile(file);
    FillFontBoxes();
}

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
        values[i] = stored.isValid() ? stored.toString().trimmed().toFloat(&ok) : keys[i].fallback;
        numeric = numeric && ok && std::isfinite(values[i]);
    }
    QRect placement = twipRect(values[0], values[1], values[2], values[3]);
    // A placement that is not numbers, too small to use, or mostly off every screen
    // (a screen that was unplugged) falls back to the defaults.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableVirtualGeometry().intersected(placement);
        visible = visible || (shown.width() >= 100 && shown.height() >= 50);
    }
    if (!numeric || placement.width() < 100 || placement.height() < 50 || !visible)
        placement =
            twipRect(keys[0].fallback, keys[1].fallback, keys[2].fallback, keys[3].fallback);
    move(placement.topLeft());
    resize(placement.size());
}

void fMainform::BuildMenus() {
    QMenuBar* bar = menuBar();
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        // Until its command is built, an entry is shown but cannot be chosen.
        action->setEnabled(false);
        return action;
    };
    const auto enable = [](QAction* action, auto handler) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, action, handler);
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    enable(entry(file, "mnuFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)),
           [this] { mnuFileOpen_Click(); });
    enable(entry(file, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)),
           [this] { mnuFileSave_Click(); });
    enable(entry(file, "mnuFileSaveAs", "Save &As..."), [this] { mnuFileSaveAs_Click(); });
    file->addSeparator();
    entry(file, "mnuFilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
    entry(file, "mnuFilePrintSetup", "&PrintSetup");
    file->addSeparator();
    enable(entry(file, "mnuFileExit", "E&xit", QKeySequence(Qt::Key_F4)),
           [this] { mnuFileExit_Click(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    entry(edit, "mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    entry(edit, "mnuEditRedo", "&Redo");
    edit->addSeparator();
    entry(edit, "mnuEditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    entry(edit, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    entry(edit, "mnuEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    entry(edit, "mnuEditSelectAll", "&SelectAll", QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    for (const auto& [name, caption] :
         {std::pair{"mnuViewToolbar", "&Toolbar"}, std::pair{"mnuViewStatusBar", "Status &Bar"},
          std::pair{"mnuViewRuler", "&Ruler"}}) {
        QAction* action = entry(view, name, caption);
        action->setCheckable(true);
        action->setChecked(true);
    }

    QMenu* format = bar->addMenu(QStringLiteral("&Format"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    entry(format, "mnuFormatFont", "&Font");
    entry(format, "mnuFormatColor", "&Color");
    entry(format, "mnuFormatBullet", "&Bullet");
    format->addSeparator();
    QMenu* changeCase = format->addMenu(QStringLiteral("&ChangeCase"));
    changeCase->setObjectName(QStringLiteral("mnuFormatChangeCase"));
    entry(changeCase, "mnuFormatLowerCase", "&LowerCase");
    entry(changeCase, "mnuFormatUpperCase", "&UpperCase");

    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("mnuInsert"));
    entry(insert, "mnuInsertObject", "&Object");
    entry(insert, "mnuInsertPicture", "&Picture");
    insert->addSeparator();
    entry(insert, "mnuInsertTextFile", "&TextFile", QKeySequence(Qt::CTRL | Qt::Key_T));

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    entry(tools, "mnuToolsCalculator", "&Calculator", QKeySequence(Qt::CTRL | Qt::Key_U));
    entry(tools, "mnuToolsCalendar", "&Calendar", QKeySequence(Qt::CTRL | Qt::Key_L));

    mnuWindow_ = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow_->setObjectName(QStringLiteral("mnuWindow"));
    enable(entry(mnuWindow_, "mnuWindowCascade", "&Cascade"), [this] { mnuWindowCascade_Click(); });
    enable(entry(mnuWindow_, "mnuWindowTileHorizontal", "Tile &Horizontal"),
           [this] { mnuWindowTileHorizontal_Click(); });
    enable(entry(mnuWindow_, "mnuWindowTileVertical", "Tile &Vertical"),
           [this] { mnuWindowTileVertical_Click(); });
    connect(mnuWindow_, &QMenu::aboutToShow, this, &fMainform::UpdateWindowMenu);

    // Menu pictures; the visible Edit and Tools entries take the picture of their kind.
    const std::pair<const char*, const char*> pictures[] = {
        {"mnuFileOpen", "picopen"},         {"mnuFileSave", "picsave"},
        {"mnuFilePrint", "picprint"},       {"mnuFilePrintSetup", "picprintsetup"},
        {"mnuEditUndo", "picundo"},         {"mnuEditRedo", "picredo"},
        {"mnuEditCut", "piccut"},           {"mnuEditCopy", "piccopy"},
        {"mnuEditPaste", "picpaste"},       {"mnuInsertPicture", "picpic"},
        {"mnuWindowCascade", "piccascade"}, {"mnuToolsCalculator", "piccalculator"}};
    for (const auto& [name, picture] : pictures)
        MenuEntry(QLatin1String(name))->setIcon(frmPics::Picture(QLatin1String(picture)));
}

void fMainform::BuildToolbars() {
    tbToolBar_ = new QToolBar(QStringLiteral("tbToolBar"), this);
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setMovable(false);
    tbToolBar_->setIconSize(QSize(16, 16));
    tbToolBar_->setFixedHeight(twipsToPixelsY(420));
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"New", [this] { OpenClipboardDocument(); }},
        {"Open", [this] { mnuFileOpen_Click(); }},
        {"Save", [this] { mnuFileSave_Click(); }},
        {"Print", nullptr},
        {"Cut", nullptr},
        {"Copy", nullptr},
        {"Paste", nullptr},
        {"Bold", nullptr},
        {"Italic", nullptr},
        {"Underline", nullptr},
        {"Align Left", nullptr},
        {"Center", nullptr},
        {"Align Right", nullptr},
        {"Help", nullptr},
        {"Tips", nullptr}};
    for (const auto& [key, handler] : buttons) {
        const QString name = QLatin1String(key);
        const QIcon icon = frmPics::Picture(name);
        QAction* button =
            icon.isNull() ? tbToolBar_->addAction(name) : tbToolBar_->addAction(icon, name);
        button->setObjectName(name);
        button->setToolTip(name);
        button->setEnabled(static_cast<bool>(handler));
        if (handler)
            connect(button, &QAction::triggered, this, handler);
        if (name == u"Save" || name == u"Paste" || name == u"Underline" || name == u"Align Right")
            tbToolBar_->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, tbToolBar_);

    // The second band places its controls at fixed twip positions; a narrow frame
    // cuts it off at the right rather than growing to fit it.
    Toolbar1_ = new QWidget(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setFixedHeight(twipsToPixelsY(630));
    Toolbar1_->setMinimumWidth(0);
    QWidget* band = Toolbar1_;
    cbofontname_ = new QComboBox(band);
    cbofontname_->setObjectName(QStringLiteral("cbofontname"));
    cbofontname_->setGeometry(twipRect(120, 0, 1815, 330));
    cbofontsize_ = new QComboBox(band);
    cbofontsize_->setObjectName(QStringLiteral("cbofontsize"));
    cbofontsize_->setGeometry(twipRect(2040, 0, 735, 330));
    Picture1_ = new QLabel(band);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(twipRect(0, 360, 11895, 255));
    Picture1_->setPixmap(rulerPicture(Picture1_->width(), Picture1_->height()));

    connect(cbofontname_, &QComboBox::activated, this, &fMainform::cbofontname_Click);
    connect(cbofontsize_, &QComboBox::activated, this, &fMainform::cbofontsize_Click);
}

void fMainform::FillFontBoxes() {
    cbofontname_->addItems(QFontDatabase::families());
    for (int size = 8; size <= 72; size += 2)
        cbofontsize_->addItem(QString::number(size));
    // The tenth font, or the last when the system has fewer than ten.
    if (cbofontname_->count() > 0) {
        cbofontname_->setCurrentIndex(std::min(9, cbofontname_->count() - 1));
        cbofontname_Click();
    }
    cbofontsize_->setCurrentIndex(0);
    cbofontsize_Click();
}

void fMainform::cbofontname_Click() {
    frmDocument* document = ActiveDocument();
    if (!document || cbofontname_->currentText().isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies({cbofontname_->currentText()});
    document->rtfText()->mergeCurrentCharFormat(format);
}

void fMainform::cbofontsize_Click() {
    frmDocument* document = ActiveDocument();
    bool ok = false;
    const double size = cbofontsize_->currentText().toDouble(&ok);
    if (!document || !ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    document->rtfText()->mergeCurrentCharFormat(format);
}

QAction* fMainform::MenuEntry(const QString& name) const {
    return menuBar()->findChild<QAction*>(name);
}

QMdiSubWindow* fMainform::AddDocumentWindow(frmDocument* document) {
    QMdiSubWindow* window = mdiArea_->addSubWindow(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(frmPics::Picture(QStringLiteral("New")));
    // The document window's close check runs for every way of closing it.
    window->installEventFilter(this);
    connect(document, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
    window->setWindowTitle(document->Caption());
    return window;
}

void fMainform::OpenClipboardDocument() {
    const ClipboardFile named = ClipboardNotesFile(QGuiApplication::clipboard()->text());
    if (!named.path.isEmpty() && BringToFront(named.path))
        return;
    auto* document = new frmDocument;
    QMdiSubWindow* window = AddDocumentWindow(document);
    QString why = named.why;
    if (!named.path.isEmpty()) {
        if (auto failure = untilFailure([&] {
                document->LoadFile(named.path);
                document->SetCaption(named.path);
            }))
            why = failure->Description();
    }
    ShowStatus(why);
    window->showMaximized();
    mdiArea_->setActiveSubWindow(window);
}

void fMainform::OpenFile(const QString& path) {
    if (BringToFront(path))
        return;
    auto* document = new frmDocument;
    QMdiSubWindow* window = AddDocumentWindow(document);
    trapWithMessage(this, QString(), QMessageBox::Information, [&] {
        document->LoadFile(path);
        document->SetCaption(QFileInfo(path).absoluteFilePath());
    });
    window->showMaximized();
    mdiArea_->setActiveSubWindow(window);
    activateWindow();
    raise();
}

bool fMainform::BringToFront(const QString& path) {
    for (frmDocument* document : Documents()) {
        if (document->HasFile() && SameFile(document->Caption(), path)) {
            QMdiSubWindow* window = qobject_cast<QMdiSubWindow*>(document->parentWidget());
            mdiArea_->setActiveSubWindow(window);
            if (window && window->isMinimized())
                window->showMaximized();
            activateWindow();
            raise();
            return true;
        }
    }
    return false;
}

void fMainform::ShowStatus(const QString& text) {
    if (text.isEmpty())
        sbStatusBar_->clearMessage();
    else
        sbStatusBar_->showMessage(text);
}

frmDocument* fMainform::ActiveDocument() const {
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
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

QString fMainform::ShowFileDialog(bool save, const QString& title, const QString& proposed) {
    const QString startName = proposed.isEmpty() ? dialogFileName_ : proposed;
    const QStringList filters = DialogNameFilters(kFileFilter);
    QString chosenFilter = filters.value(0);
    QString path;
    if (fileDialogHook()) {
        path = fileDialogHook()(title, kFileFilter, startName, chosenFilter);
    } else {
        // The descriptions already name their patterns.
        const auto options = QFileDialog::HideNameFilterDetails;
        const QString filter = filters.join(QStringLiteral(";;"));
        path = save ? QFileDialog::getSaveFileName(this, title, startName, filter, &chosenFilter,
                                                   options)
                    : QFileDialog::getOpenFileName(this, title, startName, filter, &chosenFilter,
                                                   options);
    }
    // Without its ending a notes file would not show under the rich-text filter.
    if (save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty() &&
        chosenFilter == filters.value(0))
        path += QStringLiteral(".rtf");
    if (!path.isEmpty())
        dialogFileName_ = path;
    return path;
}

bool fMainform::SaveDocument(frmDocument* document) {
    Module3::SaveCancelled = false;
    if (!document)
        return false;
    // Only a file read as rich text is written back as rich text under its own name.
    if (!document->HasFile())
        return SaveDocumentAs(document, QStringLiteral("Save"));
    if (!document->ReadFromRichText())
        return SaveDocumentAs(document);
    const bool changedOnDisk = document->ChangedOnDisk();
    // The file already holds this document: writing it again could only change
    // how it is written.
    if (!document->rtfText()->document()->isModified() && !changedOnDisk)
        return true;
    if (changedOnDisk) {
        const QString text =
            QStringLiteral("%1 was changed on disk since it was opened here.\n"
                           "Replace it with this document, or save this one under another "
                           "name?")
                .arg(document->Caption());
        const QMessageBox::StandardButton answer =
            Ask(text, QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel,
                {{QMessageBox::Save, QStringLiteral("&Replace")},
                 {QMessageBox::SaveAll, QStringLiteral("Save &As...")}});
        if (answer == QMessageBox::SaveAll)
            return SaveDocumentAs(document);
        if (answer != QMessageBox::Save) {
            Module3::SaveCancelled = true;
            return false;
        }
    }
    return WriteDocument(document, document->Caption());
}

bool fMainform::SaveDocumentAs(frmDocument* document, const QString& title) {
    Module3::SaveCancelled = false;
    // Beside the document's own file, as rich text.
    QString proposed;
    if (document->HasFile()) {
        const QFileInfo file(document->Caption());
        proposed = file.dir().filePath(file.completeBaseName() + QStringLiteral(".rtf"));
    }
    const QString path = ShowFileDialog(true, title, proposed);
    if (path.isEmpty()) {
        Module3::SaveCancelled = true;
        return false;
    }
    return WriteDocument(document, path);
}

bool fMainform::WriteDocument(frmDocument* document, const QString& path) {
    const bool saved = trapWithMessage(this, QString(), QMessageBox::Information,
                                       [&] { document->SaveFile(path); });
    if (saved)
        document->SetCaption(path);
    return saved;
}

QMessageBox::StandardButton
fMainform::Ask(const QString& text, QMessageBox::StandardButtons buttons,
               const QList<QPair<QMessageBox::StandardButton, QString>>& captions) {
    if (questionHook())
        return questionHook()(text);
    QMessageBox box(QMessageBox::Question, programTitle(), text, buttons, this);
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool fMainform::AskToSave(frmDocument* document) {
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (questionHook()) {
        answer = questionHook()(kSaveQuestion);
    } else {
        QMessageBox box(QMessageBox::NoIcon, programTitle(), kSaveQuestion,
                        QMessageBox::Yes | QMessageBox::No, this);
        AnswerRequired answerRequired;
        box.installEventFilter(&answerRequired);
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    if (answer != QMessageBox::Yes)
        return true;
    return SaveDocument(document);
}

void fMainform::mnuFileOpen_Click() {
    if (Documents().isEmpty())
        OpenClipboardDocument();
    frmDocument* document = ActiveDocument();
    if (!document)
        return;
    // Unsaved work is offered for saving before it is replaced.
    if (document->rtfText()->document()->isModified() && !AskToSave(document))
        return;
    const QString path = ShowFileDialog(false, QStringLiteral("Open"));
    if (path.isEmpty() || BringToFront(path))
        return;
    trapWithMessage(this, QString(), QMessageBox::Information, [&] {
        document->LoadFile(path);
        document->SetCaption(path);
    });
}

void fMainform::mnuFileSave_Click() {
    if (frmDocument* document = ActiveDocument())
        SaveDocument(document);
}

void fMainform::mnuFileSaveAs_Click() {
    if (frmDocument* document = ActiveDocument())
        SaveDocumentAs(document);
}

void fMainform::mnuFileExit_Click() {
    close();
}

void fMainform::closeEvent(QCloseEvent* event) {
    // Each document's close check runs in turn; the first one kept open ends the exit.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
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
        if (document && !document->rtfText()->toPlainText().isEmpty()) {
            bool keepOpen = false;
            eachStep({[&] { keepOpen = !AskToSave(document); }});
            if (keepOpen) {
                event->ignore();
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
        if (windows.removeOne(active))
            windows << active;
        const QRect area = mdiArea_->viewport()->rect();
        const int count = static_cast<int>(windows.size());
        const int step =
            std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
        const int width = std::max(area.width() - step * (count - 1), area.width() / 2);
        const int height = std::max(area.height() - step * (count - 1), area.height() / 2);
        const int places =
            std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
        for (int i = 0; i < count; ++i) {
            const int offset = (i % places) * step;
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
        const int width = area.width() / static_cast<int>(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }});
}

void fMainform::UpdateWindowMenu() {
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
        action->setChecked(window == mdiArea_->currentSubWindow());
        connect(action, &QAction::triggered, this,
                [this, window] { eachStep({[&] { mdiArea_->setActiveSubWindow(window); }}); });
        windowListActions_ << action;
    }
}
