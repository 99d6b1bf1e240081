/*
 * Opens documents into windows of the frame's MDI area, saves them, and asks before unsaved work
 * is lost. Every way of opening calls BringToFront first, so a file already shown in a window is
 * raised rather than loaded twice. Saving goes through SaveDocument, which may hand over to
 * SaveDocumentAs, and both end in WriteDocument; each resets Module3::SaveCancelled and sets it
 * when the user backs out. Dialogs appear only in ShowFileDialog, Ask and AskToSave, and a
 * non-empty hook answers in their place.
 */
#include "notepad/main_form.h"

#include "common/command_line.h"
#include "common/dialog_filter.h"
#include "common/failure.h"
#include "common/message_box.h"
#include "notepad/document_window.h"
#include "notepad/module3.h"
#include "notepad/open_rules.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>

// Opening, saving and the questions before a document is closed: the rules that keep
// the user's files whole.

namespace {

// Description and pattern pairs separated by bars. DialogNameFilters turns them into the dialog's
// filters, and the first pair starts out selected.
const QString kFileFilter = QStringLiteral("Kinetra (*.rtf)|*.rtf|All Files (*.*)|*.*");
const QString kSaveQuestion = QStringLiteral("Do you wish to save current project?");

// The hooks are function-local statics, so they exist before their first use. While a hook is
// empty, the real dialog is shown.
fMainform::FileDialogHook& fileDialogHook() {
    static fMainform::FileDialogHook hook;
    return hook;
}

fMainform::QuestionHook& questionHook() {
    static fMainform::QuestionHook hook;
    return hook;
}

// The save question has no way out but its two answers: Escape and the box's close
// button would otherwise count as No and throw the document away.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;

protected:
    // A close event is ignored and consumed, and so is a key press that matches the platform's
    // Cancel sequence. All other events reach the box unchanged.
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

// Setting an empty hook brings back the real file dialog.
void fMainform::SetFileDialogHook(FileDialogHook hook) {
    fileDialogHook() = std::move(hook);
}

void fMainform::SetQuestionHook(QuestionHook hook) {
    questionHook() = std::move(hook);
}

// If the clipboard names a file that is already open, that window is raised and nothing else
// happens. Otherwise a new window always opens, loaded from the named file when there is one. The
// status line then shows why nothing was named, the load failure's description, or the empty
// reason that comes with success, which clears it.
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

// The window opens even when loading fails, and trapWithMessage reports the failure in an
// information box. The caption holds the absolute path, which BringToFront compares against later.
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

// Only windows that hold a file are checked, and the first whose caption SameFile matches wins. A
// minimized match is shown maximized again. The result is false when nothing matches, which leaves
// the opening to the caller.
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

// An empty proposed name falls back to the last path a dialog returned, and an empty filter falls
// back to kFileFilter. chosenFilter starts at the first filter; the real dialog sets it to the
// filter the user picked.
QString fMainform::ShowFileDialog(bool save, const QString& title, const QString& proposed,
                                  const QString& filter) {
    const QString startName = proposed.isEmpty() ? dialogFileName_ : proposed;
    const QString choices = filter.isEmpty() ? kFileFilter : filter;
    const QStringList filters = DialogNameFilters(choices);
    QString chosenFilter = filters.value(0);
    QString path;
    if (fileDialogHook()) {
        path = fileDialogHook()(title, choices, startName, chosenFilter);
    } else {
        // The descriptions already name their patterns.
        const auto options = QFileDialog::HideNameFilterDetails;
        // Qt separates name filters with two semicolons.
        const QString names = filters.join(QStringLiteral(";;"));
        path = save ? QFileDialog::getSaveFileName(this, title, startName, names, &chosenFilter,
                                                   options)
                    : QFileDialog::getOpenFileName(this, title, startName, names, &chosenFilter,
                                                   options);
    }
    // Without its ending a notes file would not show under the rich-text filter.
    if (save && filter.isEmpty() && !path.isEmpty() && QFileInfo(path).suffix().isEmpty() &&
        chosenFilter == filters.value(0))
        path += QStringLiteral(".rtf");
    // A cancelled dialog leaves the remembered name unchanged.
    if (!path.isEmpty())
        dialogFileName_ = path;
    return path;
}

// Returns true when the document was written or needed no writing. Returns false for a null
// document, a failed write, or a way out the user took; only a way out sets
// Module3::SaveCancelled.
bool fMainform::SaveDocument(frmDocument* document) {
    Module3::SaveCancelled = false;
    if (!document)
        return false;
    // Only a file read as rich text is written back as rich text under its own name.
    if (!document->HasFile())
        return SaveDocumentAs(document, QStringLiteral("Save"));
    // A file that was read some other way goes through Save As, which proposes an .rtf name beside
    // it.
    if (!document->ReadFromRichText())
        return SaveDocumentAs(document);
    const bool changedOnDisk = document->ChangedOnDisk();
    // The file already holds this document: writing it again could only change
    // how it is written.
    if (!document->rtfText()->document()->isModified() && !changedOnDisk)
        return true;
    // Save is labelled Replace and SaveAll is labelled Save As. Any other answer counts as
    // cancelling.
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
    // Overwrites the path held in the caption, which loading and every successful save set.
    return WriteDocument(document, document->Caption());
}

// The proposal keeps the folder and swaps the last ending for .rtf. "notes.txt" becomes
// "notes.rtf", and "a.tar.gz" becomes "a.tar.rtf". A document without a file proposes nothing, so
// the dialog starts at the last chosen path.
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

// The caption, and with it the name that later saves write to, changes only after a successful
// write. A failed write is reported in an information box and keeps the old name.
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
    // The question hook answers instead of the box and receives only the text, not the buttons or
    // their captions.
    if (questionHook())
        return questionHook()(text);
    QMessageBox box(QMessageBox::Question, programTitle(), text, buttons, this);
    // A caption is applied only to a button that the box actually shows.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Returns true when the caller may go on: after No, with the changes given up, or after a
// successful save. A failed or cancelled save returns false.
bool fMainform::AskToSave(frmDocument* document) {
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (questionHook()) {
        answer = questionHook()(kSaveQuestion);
    } else {
        QMessageBox box(QMessageBox::NoIcon, programTitle(), kSaveQuestion,
                        QMessageBox::Yes | QMessageBox::No, this);
        // The filter lives on the stack beside the box and outlasts exec, so only Yes or No can
        // close the box.
        AnswerRequired answerRequired;
        box.installEventFilter(&answerRequired);
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    if (answer != QMessageBox::Yes)
        return true;
    return SaveDocument(document);
}

// With no window open, a clipboard document is opened first so there is one to load into. The
// chosen file then replaces the active document's content rather than opening a new window.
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
    // A file that is already open elsewhere is raised instead, and the active document keeps its
    // content.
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
