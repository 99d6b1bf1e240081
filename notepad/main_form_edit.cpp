/*
 * Wires the editing, View and formatting commands to the frame's menu entries and toolbar buttons,
 * and keeps their enabled and checked states and the font boxes in step with the active document.
 * ConnectEditing looks each control up by the object name it was built with, enables it and
 * connects it; WatchDocument connects a document's text box so that changes to its undo state,
 * caret, selection or character format refresh that state. The commands reach the text through
 * withText and act only on the active document's text box. The font and colour dialogs can be
 * replaced through static hooks shared by all frames.
 */
#include "notepad/main_form.h"

#include "common/failure.h"
#include "notepad/change_case.h"
#include "notepad/document_window.h"
#include "notepad/selection_format.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

// The commands that change a document's text and looks: Edit, View, Format and the
// toolbar's formatting buttons, and the states that follow the active document.

namespace {

// The toolbar buttons that show the selection's state, and what each stands for.
const char* const kFormatButtons[] = {"Bold",       "Italic", "Underline",
                                      "Align Left", "Center", "Align Right"};

// A function-local static holds the hook, shared by every frame; while it is empty the real dialog
// is shown.
fMainform::FontDialogHook& fontDialogHook() {
    static fMainform::FontDialogHook hook;
    return hook;
}

fMainform::ColorDialogHook& colorDialogHook() {
    static fMainform::ColorDialogHook hook;
    return hook;
}

const QString kMixedSelection =
    QStringLiteral("The selection mixes fonts, sizes, styles or colours: nothing was changed.");

// The font the dialog starts on, when the whole selection has one.
std::optional<QFont> commonFont(const SelectionFormat& format) {
    // A field is empty when the selection mixes its values; any empty one, the colour included,
    // means no common font. The colour is not put into the font, but checking it here lets the
    // colour command refuse a mixed selection through the same test.
    if (!format.family || !format.pointSize || !format.bold || !format.italic ||
        !format.underline || !format.strikeOut || !format.colour)
        return std::nullopt;
    QFont font(*format.family);
    font.setPointSizeF(*format.pointSize);
    font.setBold(*format.bold);
    font.setItalic(*format.italic);
    font.setUnderline(*format.underline);
    font.setStrikeOut(*format.strikeOut);
    return font;
}

} // namespace

void fMainform::SetFontDialogHook(FontDialogHook hook) {
    fontDialogHook() = std::move(hook);
}

void fMainform::SetColorDialogHook(ColorDialogHook hook) {
    colorDialogHook() = std::move(hook);
}

void fMainform::mnuFormatFont_Click() {
    withText([this](QTextEdit& box) {
        QTextCursor cursor = box.textCursor();
        const std::optional<QFont> preset = commonFont(ReadSelectionFormat(cursor));
        if (!preset) {
            ShowStatus(kMixedSelection);
            return;
        }
        QFont font = *preset;
        bool chosen = false;
        if (fontDialogHook())
            chosen = fontDialogHook()(font);
        else
            font = QFontDialog::getFont(&chosen, *preset, this);
        if (!chosen)
            return;
        QTextCharFormat change;
        // All six attributes are written, so the choice replaces the selection's font as a whole;
        // bold becomes Bold or Normal weight, dropping any other weight.
        change.setFontFamilies({font.family()});
        change.setFontPointSize(font.pointSizeF());
        change.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        change.setFontItalic(font.italic());
        change.setFontUnderline(font.underline());
        change.setFontStrikeOut(font.strikeOut());
        // Without a selection the change goes to the caret's format, for what is typed next.
        if (cursor.hasSelection())
            cursor.mergeCharFormat(change);
        else
            box.mergeCurrentCharFormat(change);
        // Refreshes the style buttons and font boxes to the new format.
        UpdateEditingState();
    });
}

void fMainform::mnuFormatColor_Click() {
    withText([this](QTextEdit& box) {
        QTextCursor cursor = box.textCursor();
        const SelectionFormat format = ReadSelectionFormat(cursor);
        // The colour is changed only when the whole selection shares font and colour, the same
        // test the Font command uses.
        if (!commonFont(format)) {
            ShowStatus(kMixedSelection);
            return;
        }
        // The automatic colour starts the dialog on black, as it is shown.
        QColor colour = format.colour->isValid() ? *format.colour : QColor(Qt::black);
        bool chosen = false;
        if (colorDialogHook()) {
            chosen = colorDialogHook()(colour);
        } else {
            // getColor returns an invalid colour on Cancel, which is how a cancel is told apart
            // here.
            colour = QColorDialog::getColor(colour, this);
            chosen = colour.isValid();
        }
        if (!chosen)
            return;
        QTextCharFormat change;
        change.setForeground(colour);
        if (cursor.hasSelection())
            cursor.mergeCharFormat(change);
        else
            box.mergeCurrentCharFormat(change);
        UpdateEditingState();
    });
}

void fMainform::ConnectEditing() {
    const auto wire = [this](QAction* action, auto handler) {
        // An entry or button that is not found is skipped rather than wired.
        if (!action)
            return;
        // Enabling here is provisional: UpdateEditingState at the end disables what needs a
        // document when none is active.
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [handler] { eachStep({handler}); });
    };
    wire(MenuEntry("mnuEditUndo"), [this] { mnuEditUndo_Click(); });
    wire(MenuEntry("mnuEditRedo"), [this] { mnuEditRedo_Click(); });
    wire(MenuEntry("mnuEditCut"), [this] { withText([](QTextEdit& box) { box.cut(); }); });
    wire(MenuEntry("mnuEditCopy"), [this] { withText([](QTextEdit& box) { box.copy(); }); });
    wire(MenuEntry("mnuEditPaste"), [this] { withText([](QTextEdit& box) { box.paste(); }); });
    wire(MenuEntry("mnuEditSelectAll"),
         [this] { withText([](QTextEdit& box) { box.selectAll(); }); });
    wire(MenuEntry("mnuFormatBullet"), [this] { ToggleBullet(); });
    wire(MenuEntry("mnuFormatFont"), [this] { mnuFormatFont_Click(); });
    wire(MenuEntry("mnuFormatColor"), [this] { mnuFormatColor_Click(); });
    wire(MenuEntry("mnuInsertPicture"), [this] { mnuInsertPicture_Click(); });
    wire(MenuEntry("mnuInsertTextFile"), [this] { mnuInsertTextFile_Click(); });
    wire(MenuEntry("mnuInsertObject"), [this] { mnuInsertObject_Click(); });
    wire(MenuEntry("mnuFormatLowerCase"), [this] { changeCase(false); });
    wire(MenuEntry("mnuFormatUpperCase"), [this] { changeCase(true); });
    // Redo also answers Ctrl+Shift+Z, as in other editors.
    if (QAction* redo = MenuEntry("mnuEditRedo"))
        redo->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // Qt flips the check before triggered arrives, so each bar is shown exactly while its entry is
    // checked.
    wire(MenuEntry("mnuViewToolbar"),
         [this] { tbToolBar_->setVisible(MenuEntry("mnuViewToolbar")->isChecked()); });
    wire(MenuEntry("mnuViewStatusBar"),
         [this] { sbStatusBar_->setVisible(MenuEntry("mnuViewStatusBar")->isChecked()); });
    wire(MenuEntry("mnuViewRuler"),
         [this] { Picture1_->setVisible(MenuEntry("mnuViewRuler")->isChecked()); });

    // Toolbar buttons are found among the toolbar's children by the names BuildToolbars gave them.
    const auto button = [this](const char* key) {
        return tbToolBar_->findChild<QAction*>(QLatin1String(key));
    };
    wire(button("Cut"), [this] { withText([](QTextEdit& box) { box.cut(); }); });
    wire(button("Copy"), [this] { withText([](QTextEdit& box) { box.copy(); }); });
    wire(button("Paste"), [this] { withText([](QTextEdit& box) { box.paste(); }); });
    // Ctrl+U and Ctrl+L belong to Tools > Calculator and Calendar; the other four are
    // the editors' usual keys.
    const QKeySequence keys[6] = {
        QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::CTRL | Qt::Key_I), {}, {},
        QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::CTRL | Qt::Key_R)};
    // Underline and Align Left get the empty key sequence, so they have no shortcut.
    for (int i = 0; i < 6; ++i) {
        QAction* format = button(kFormatButtons[i]);
        if (!format)
            continue;
        // Checkable so that UpdateEditingState can show each one pressed or not.
        format->setCheckable(true);
        format->setShortcut(keys[i]);
        wire(format, [this, i] { formatButton_Click(i); });
    }
    // Switching windows refreshes everything to the newly active document.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateEditingState(); });
    UpdateEditingState();
}

// The frame goes before its children: their last signals must not reach it.
fMainform::~fMainform() {
    // Without these, subWindowActivated and the text boxes' signals emitted while QWidget's
    // destructor deletes the children would run handlers on an fMainform already half destroyed.
    disconnect(mdiArea_, nullptr, this, nullptr);
    for (frmDocument* document : Documents())
        disconnect(document->rtfText(), nullptr, this, nullptr);
}

void fMainform::WatchDocument(frmDocument* document) {
    QTextEdit* box = document->rtfText();
    // The right mouse button shows the frame's Edit menu.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the text box's viewport, so it is mapped from there to
    // the screen.
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
        if (QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit")))
            edit->exec(box->viewport()->mapToGlobal(at));
    });
    // Signals from a document in the background are ignored, so they do not overwrite the state
    // shown for the active one.
    const auto follow = [this, document] {
        if (ActiveDocument() == document)
            UpdateEditingState();
    };
    connect(box, &QTextEdit::undoAvailable, this, follow);
    connect(box, &QTextEdit::redoAvailable, this, follow);
    connect(box, &QTextEdit::cursorPositionChanged, this, follow);
    connect(box, &QTextEdit::selectionChanged, this, follow);
    connect(box, &QTextEdit::currentCharFormatChanged, this, follow);
}

void fMainform::withText(const std::function<void(QTextEdit&)>& command) {
    // With no active document the command is not run.
    if (frmDocument* document = ActiveDocument())
        command(*document->rtfText());
}

void fMainform::mnuEditUndo_Click() {
    withText([](QTextEdit& box) { box.undo(); });
}

void fMainform::mnuEditRedo_Click() {
    // Nothing to redo leaves the document as it is.
    withText([](QTextEdit& box) {
        if (box.document()->isRedoAvailable())
            box.redo();
    });
}

void fMainform::changeCase(bool upper) {
    withText([upper](QTextEdit& box) {
        QTextCursor cursor = box.textCursor();
        // setTextCursor then puts the cursor ChangeCase left back into the box.
        ChangeCase(cursor, upper);
        box.setTextCursor(cursor);
    });
}

void fMainform::ToggleBullet() {
    withText([](QTextEdit& box) {
        QTextCursor cursor = box.textCursor();
        const SelectionFormat format = ReadSelectionFormat(cursor);
        // The edit block makes the whole toggle one undo step.
        cursor.beginEditBlock();
        // bullet is true only when every paragraph has one; off or mixed both turn bullets on, so
        // one press on a partly bulleted selection bullets all of it.
        if (format.bullet != std::optional<bool>(true)) {
            cursor.createList(QTextListFormat::ListDisc);
        } else {
            const int end = cursor.selectionEnd();
            // From the block holding the selection's start through the one holding its end;
            // position <= end includes the last, partly selected paragraph.
            for (QTextBlock block = box.document()->findBlock(cursor.selectionStart());
                 block.isValid() && block.position() <= end; block = block.next()) {
                if (QTextList* list = block.textList()) {
                    list->remove(block);
                    QTextCursor plain(block);
                    QTextBlockFormat unindented = block.blockFormat();
                    // The indent is reset so the paragraph leaves the list flush left.
                    unindented.setIndent(0);
                    plain.setBlockFormat(unindented);
                }
            }
        }
        cursor.endEditBlock();
    });
}

// Bold, Italic and Underline toggle an attribute the whole selection shares; on a mixed
// selection they change nothing. The alignment buttons set the paragraphs' alignment.
void fMainform::formatButton_Click(int index) {
    withText([index](QTextEdit& box) {
        QTextCursor cursor = box.textCursor();
        const SelectionFormat now = ReadSelectionFormat(cursor);
        // Indexes 3, 4 and 5 are left, centre and right: index 4 picks alignments[1],
        // AlignHCenter, merged into every paragraph the selection touches.
        if (index >= 3) {
            const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            QTextBlockFormat block;
            block.setAlignment(alignments[index - 3]);
            cursor.mergeBlockFormat(block);
            return;
        }
        // Index 0 reads bold, 1 italic, 2 underline; an empty state means the selection is mixed,
        // and nothing changes.
        const std::optional<bool> state = index == 0   ? now.bold
                                          : index == 1 ? now.italic
                                                       : now.underline;
        if (!state)
            return;
        QTextCharFormat change;
        if (index == 0)
            change.setFontWeight(*state ? QFont::Normal : QFont::Bold);
        else if (index == 1)
            change.setFontItalic(!*state);
        else
            change.setFontUnderline(!*state);
        if (cursor.hasSelection())
            cursor.mergeCharFormat(change);
        else
            box.mergeCurrentCharFormat(change);
    });
    // Runs after the lambda, also when no document is active or the change was refused, so the
    // buttons match the text.
    UpdateEditingState();
}

// The entries and buttons follow the active document: what it can undo and redo, and
// the looks of its selection; with no document, its commands cannot be chosen.
void fMainform::UpdateEditingState() {
    frmDocument* document = ActiveDocument();
    QTextEdit* box = document ? document->rtfText() : nullptr;
    // These need only a document; Undo and Redo also depend on its undo stack, below.
    for (const char* name :
         {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditSelectAll", "mnuFormatFont",
          "mnuFormatColor", "mnuFormatBullet", "mnuFormatLowerCase", "mnuFormatUpperCase",
          "mnuInsertPicture", "mnuInsertObject"}) {
        if (QAction* entry = MenuEntry(QLatin1String(name)))
            entry->setEnabled(box != nullptr);
    }
    if (QAction* undo = MenuEntry("mnuEditUndo"))
        undo->setEnabled(box && box->document()->isUndoAvailable());
    if (QAction* redo = MenuEntry("mnuEditRedo"))
        redo->setEnabled(box && box->document()->isRedoAvailable());

    const SelectionFormat format = box ? ReadSelectionFormat(box->textCursor()) : SelectionFormat{};
    // A mixed attribute shows its button up through value_or(false); an alignment button is down
    // only when the alignment read is exactly its own.
    const bool pressed[6] = {
        format.bold.value_or(false),
        format.italic.value_or(false),
        format.underline.value_or(false),
        format.alignment == std::optional<Qt::Alignment>(Qt::AlignLeft),
        format.alignment == std::optional<Qt::Alignment>(Qt::AlignHCenter),
        format.alignment == std::optional<Qt::Alignment>(Qt::AlignRight),
    };
    for (int i = 0; i < 6; ++i) {
        if (QAction* button = tbToolBar_->findChild<QAction*>(QLatin1String(kFormatButtons[i]))) {
            button->setEnabled(box != nullptr);
            button->setChecked(pressed[i]);
        }
    }
    for (const char* key : {"Cut", "Copy", "Paste"}) {
        if (QAction* button = tbToolBar_->findChild<QAction*>(QLatin1String(key)))
            button->setEnabled(box != nullptr);
    }
    // The font boxes show the font and size at the caret or of the selection; a mixed
    // one leaves its box empty.
    if (box) {
        // An empty value, as from a mixed selection, empties the box; a size of 10.5 points shows
        // as 10.5.
        cbofontname_->setEditText(format.family.value_or(QString()));
        cbofontsize_->setEditText(format.pointSize ? QString::number(*format.pointSize)
                                                   : QString());
    }
}
