/*
 * Builds the frame's menu bar, its command toolbar and the font band with its ruler, and applies
 * the font boxes' choices to the active document. Every menu entry and toolbar button gets an
 * object name, and other code finds it again by that name through MenuEntry or findChild, so the
 * names here must match those lookups. Entries built here without a command stay disabled until
 * ConnectEditing enables the ones it wires. The font boxes are filled once by FillFontBoxes and
 * act on the active document's caret or selection through mergeCurrentCharFormat.
 */
#include "notepad/main_form.h"

#include "common/failure.h"
#include "common/twips.h"
#include "notepad/document_window.h"
#include "notepad/menu_pictures.h"
#include "notepad/module3.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTextEdit>
#include <QToolBar>

// The frame's menus, its command and font bars.

namespace {

// The ruler under the font boxes: inches with eighth ticks, as far as the band goes.
QPixmap rulerPicture(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(0xFF, 0xFF, 0xF0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, width - 1, height - 1);
    QFont font = painter.font();
    // Labels are half the band high but never below 7 pixels; a 17-pixel band gets 8-pixel digits.
    font.setPixelSize(std::max(7, height / 2));
    painter.setFont(font);
    // 1440 twips make an inch, so eighth is the pixel width of an eighth inch; when twipsToPixelsX
    // maps 1440 twips to 96 pixels it is 12, putting the inch ticks at 96, 192 and so on.
    const double eighth = twipsToPixelsX(1440) / 8.0;
    for (int i = 1; i * eighth < width; ++i) {
        const int x = static_cast<int>(i * eighth);
        // Inch marks take half the height, half-inch marks a third and the other eighths a fifth;
        // a 17-pixel band gives 8, 5 and 3 pixels.
        const int tick = i % 8 == 0 ? height / 2 : (i % 4 == 0 ? height / 3 : height / 5);
        painter.drawLine(x, height - 1 - tick, x, height - 1);
        // Only whole inches are numbered, i / 8 giving 1, 2, 3, with the digit just right of its
        // tick.
        if (i % 8 == 0)
            painter.drawText(x + 2, font.pixelSize(), QString::number(i / 8));
    }
    return pixmap;
}

} // namespace

void fMainform::BuildMenus() {
    QMenuBar* bar = menuBar();
    // entry makes each menu action disabled and named; that name is what MenuEntry, ConnectEditing
    // and UpdateEditingState look it up by.
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        // Until its command is built, an entry is shown but cannot be chosen.
        action->setEnabled(false);
        return action;
    };
    // enable is for entries whose command this file already has: it turns the entry on and
    // connects triggered, with the action itself as the connection's context.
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
    enable(entry(file, "mnuFilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)),
           [this] { mnuFilePrint_Click(); });
    enable(entry(file, "mnuFilePrintSetup", "&PrintSetup"), [this] { mnuFilePrintSetup_Click(); });
    file->addSeparator();
    enable(entry(file, "mnuFileExit", "E&xit", QKeySequence(Qt::Key_F4)),
           [this] { mnuFileExit_Click(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The Edit entries and those of View, Format, Insert and Tools are left disabled here; the
    // ones ConnectEditing finds are enabled and connected there.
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
    // The View entries start checked because the toolbar, status bar and ruler start shown;
    // ConnectEditing makes each check state drive its bar's visibility.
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
    // UpdateWindowMenu runs each time the Window menu is about to open.
    connect(mnuWindow_, &QMenu::aboutToShow, this, &fMainform::UpdateWindowMenu);

    // Menu pictures; the visible Edit and Tools entries take the picture of their kind.
    const std::pair<const char*, const char*> pictures[] = {
        {"mnuFileOpen", "picopen"},         {"mnuFileSave", "picsave"},
        {"mnuFilePrint", "picprint"},       {"mnuFilePrintSetup", "picprintsetup"},
        {"mnuEditUndo", "picundo"},         {"mnuEditRedo", "picredo"},
        {"mnuEditCut", "piccut"},           {"mnuEditCopy", "piccopy"},
        {"mnuEditPaste", "picpaste"},       {"mnuInsertPicture", "picpic"},
        {"mnuWindowCascade", "piccascade"}, {"mnuToolsCalculator", "piccalculator"}};
    // Each name is looked up again through MenuEntry, so every name in the table must be one
    // created above.
    for (const auto& [name, picture] : pictures)
        MenuEntry(QLatin1String(name))->setIcon(frmPics::Picture(QLatin1String(picture)));
}

void fMainform::BuildToolbars() {
    tbToolBar_ = new QToolBar(QStringLiteral("tbToolBar"), this);
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setMovable(false);
    tbToolBar_->setIconSize(QSize(16, 16));
    // The band is 420 twips high, whatever the icon size.
    tbToolBar_->setFixedHeight(twipsToPixelsY(420));
    // Buttons with a null handler are created disabled; ConnectEditing later finds Cut, Copy,
    // Paste and the six formatting buttons by the names given here and wires them.
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"New", [this] { OpenClipboardDocument(); }},
        {"Open", [this] { mnuFileOpen_Click(); }},
        {"Save", [this] { mnuFileSave_Click(); }},
        {"Print", [this] { mnuFilePrint_Click(); }},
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
        // Without a picture for the name, the button shows its name as text.
        QAction* button =
            icon.isNull() ? tbToolBar_->addAction(name) : tbToolBar_->addAction(icon, name);
        button->setObjectName(name);
        button->setToolTip(name);
        button->setEnabled(static_cast<bool>(handler));
        if (handler)
            connect(button, &QAction::triggered, this, handler);
        // A separator follows the last button of each group: the file commands, the clipboard, the
        // character styles and the alignments.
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
    // Positions are in twips: the name box spans 120 to 1935, the size box 2040 to 2775, and the
    // ruler sits below them from 360 down.
    cbofontname_->setGeometry(twipRect(120, 0, 1815, 330));
    cbofontsize_ = new QComboBox(band);
    cbofontsize_->setObjectName(QStringLiteral("cbofontsize"));
    cbofontsize_->setGeometry(twipRect(2040, 0, 735, 330));
    Picture1_ = new QLabel(band);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(twipRect(0, 360, 11895, 255));
    // The ruler is drawn once at the label's fixed size, 11895 twips wide, and is not redrawn when
    // the frame resizes.
    Picture1_->setPixmap(rulerPicture(Picture1_->width(), Picture1_->height()));

    // The boxes show any font and size the text has, also one not in their lists.
    for (QComboBox* box : {cbofontname_, cbofontsize_}) {
        // Editable with NoInsert lets UpdateEditingState put any family or size into the edit
        // text, or leave it empty, without adding items to the lists.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    // activated comes from the user's choice, not from setEditText, so UpdateEditingState showing
    // the caret's font does not apply it back.
    connect(cbofontname_, &QComboBox::activated, this, &fMainform::cbofontname_Click);
    connect(cbofontsize_, &QComboBox::activated, this, &fMainform::cbofontsize_Click);
}

void fMainform::FillFontBoxes() {
    // families() lists the installed font families.
    cbofontname_->addItems(QFontDatabase::families());
    // Sizes 8, 10 and so on up to 72: 33 entries.
    for (int size = 8; size <= 72; size += 2)
        cbofontsize_->addItem(QString::number(size));
    // The tenth font, or the last when the system has fewer than ten.
    if (cbofontname_->count() > 0) {
        // With 25 families index 9 is chosen; with 4 families, index 3.
        cbofontname_->setCurrentIndex(std::min(9, cbofontname_->count() - 1));
        // The click handlers apply the choice only when a document is active; otherwise they
        // return at once.
        cbofontname_Click();
    }
    // Index 0 is 8 points.
    cbofontsize_->setCurrentIndex(0);
    cbofontsize_Click();
}

void fMainform::cbofontname_Click() {
    frmDocument* document = ActiveDocument();
    // An empty name, which UpdateEditingState shows for a mixed selection, is not applied.
    if (!document || cbofontname_->currentText().isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies({cbofontname_->currentText()});
    // mergeCurrentCharFormat changes the selection when there is one, else the format the next
    // typed text takes.
    document->rtfText()->mergeCurrentCharFormat(format);
}

void fMainform::cbofontsize_Click() {
    frmDocument* document = ActiveDocument();
    bool ok = false;
    // The size is read from the edit text, so a typed 10.5 applies too; text that does not parse,
    // zero or a negative size is ignored.
    const double size = cbofontsize_->currentText().toDouble(&ok);
    if (!document || !ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    document->rtfText()->mergeCurrentCharFormat(format);
}

QAction* fMainform::MenuEntry(const QString& name) const {
    // findChild searches the whole menu tree, submenus included, by object name, and returns the
    // first match or null.
    return menuBar()->findChild<QAction*>(name);
}
