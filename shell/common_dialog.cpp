/*
 * Runs the shared file-open dialog and routes help requests, keeping every field between uses.
 * CommonDialog1 hands out one function-local static instance. SetOpenHook stores a callback that
 * ShowOpen calls instead of the Qt dialog whenever it is set. ShowOpen reads InitDir, FileName,
 * Filter, FilterIndex and Flags, then writes the chosen path back to FileName and the last filter
 * choice back to FilterIndex. Calling StartNearLastFile first sets the InitDir that ShowOpen
 * starts in. ShowHelp passes HelpFile to the help viewer functions.
 */
#include "shell/common_dialog.h"

#include "common/dialog_filter.h"
#include "common/program_error.h"
#include "shell/help_viewer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {
// A function-local static exists on first use, whatever order static objects start in. An empty
// function means the real dialog is shown.
std::function<QString(const CommonDialog&)>& openHook() {
    static std::function<QString(const CommonDialog&)> hook;
    return hook;
}
} // namespace

CommonDialog& CommonDialog1() {
    static CommonDialog dialog;
    return dialog;
}

void CommonDialog::SetOpenHook(std::function<QString(const CommonDialog&)> hook) {
    openHook() = std::move(hook);
}

QStringList CommonDialog::NameFilters() const {
    return DialogNameFilters(Filter);
}

// For example, a FileName of "/videos/a.mp4" whose folder still exists gives InitDir "/videos" and
// keeps the name. An empty or relative name, or a deleted folder, falls back to folder and clears
// FileName, so ShowOpen preselects nothing.
void CommonDialog::StartNearLastFile(const QString& folder) {
    const QFileInfo last(FileName);
    if (!FileName.isEmpty() && last.isAbsolute() && last.dir().exists()) {
        InitDir = last.absolutePath();
    } else {
        InitDir = folder;
        FileName.clear();
    }
}

void CommonDialog::ShowOpen(QWidget* parent) {
    QString chosen;
    // With a hook set, no window opens, and the hook's answer passes through the same cancel
    // handling below.
    if (openHook()) {
        chosen = openHook()(*this);
    } else {
        QString folder = InitDir;
        // An empty or vanished InitDir falls back to the last file's folder, or to the working
        // directory when there is no last file.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = FileName.isEmpty() ? QDir::currentPath() : QFileInfo(FileName).absolutePath();
        QFileDialog dialog(parent, DialogTitle.isEmpty() ? QStringLiteral("Open") : DialogTitle,
                           folder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The program's own dialog everywhere, so that what follows holds on every desktop.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The descriptions name their choices the way the user should read them.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        // Flags is read here only for FileMustExist; the other option bits do not change this
        // dialog.
        dialog.setFileMode((Flags & FileMustExist) ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
        const QStringList filters = NameFilters();
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // FilterIndex is 1-based, so 0, negatives and values past the last choice leave the
            // selection as setNameFilters made it.
            if (FilterIndex >= 1 && FilterIndex <= filters.size())
                dialog.selectNameFilter(filters[FilterIndex - 1]);
        }
        // The last name only where it lies, selected, so that typing replaces it.
        const QFileInfo last(FileName);
        // QFileInfo equality compares paths, so the old name is preselected only when the dialog
        // starts in that file's own folder.
        if (!FileName.isEmpty() && last.exists() &&
            QFileInfo(last.absolutePath()) == QFileInfo(folder)) {
            dialog.selectFile(last.fileName());
            // The line edit is looked up by object name. If no such child exists, the name stays
            // preselected without its text selected.
            if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
                name->selectAll();
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
            // The filter the user ended on is stored 1-based, so the next ShowOpen reopens on it.
            const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
            if (index >= 0)
                FilterIndex = int(index) + 1;
        }
    }
    // An empty answer from the hook and a cancelled dialog are both treated as cancel.
    if (chosen.isEmpty()) {
        if (CancelError)
            throw ProgramError(ErrorNumber::CancelError, "Cancel was selected.");
        FileName.clear();
        return;
    }
    FileName = chosen;
}

void CommonDialog::ShowHelp() {
    // Any other HelpCommand, including HelpFinder and the default 0, opens the topics window.
    if (HelpCommand == HelpContext)
        OpenHelpTopic(HelpFile, HelpContextId);
    else
        OpenHelpFile(HelpFile);
}
