#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The main window's one file dialog. Every view opens its videos through it and
// the Help menu opens the help files with it; whatever one user sets stays set
// for the next user.
class CommonDialog {
public:
    // Option flags, summed into Flags.
    static constexpr int HideReadOnly = 4;
    static constexpr int PathMustExist = 2048;
    static constexpr int FileMustExist = 4096;
    static constexpr int LongNames = 2097152;

    // Help commands: open a file at a topic number, or at its topics window.
    static constexpr int HelpContext = 1;
    static constexpr int HelpFinder = 11;

    QString DialogTitle;
    QString Filter; // "Description|pattern;pattern|Description|pattern..."
    QString InitDir;
    QString FileName;
    QString HelpFile;
    int Flags = 0;
    int FilterIndex = 1; // 1-based; the choice the user left is kept
    bool CancelError = false;
    int HelpCommand = 0;
    int HelpContextId = 0; // the topic number HelpContext opens

    // Asks for a file to open and puts its path in FileName. On cancel: a
    // ProgramError(CancelError) when CancelError is set, else FileName = "".
    void ShowOpen(QWidget* parent = nullptr);

    // Opens HelpFile at its topics window, or at HelpContextId when HelpCommand
    // is HelpContext. A missing or unreadable help file throws ProgramError.
    void ShowHelp();

    // Every kind of video the panel plays, in either case of the ending: the first
    // choice of the views' open dialogs.
    static constexpr const char* AllVideos = "All videos (*.mpg *.avi *.mp4 *.mov *.m4v *.mkv)|"
                                             "*.mpg;*.avi;*.mp4;*.mov;*.m4v;*.mkv;"
                                             "*.MPG;*.AVI;*.MP4;*.MOV;*.M4V;*.MKV";

    // The next dialog starts in the folder of the last file chosen, with its name; with
    // none chosen yet (or its folder gone), in folder.
    void StartNearLastFile(const QString& folder);

    // Filter turned into the file dialog's name filters, one per choice.
    QStringList NameFilters() const;

    // Tests replace the real dialog: the hook returns the chosen path, or an
    // empty string for cancel. An empty hook restores the real dialog.
    static void SetOpenHook(std::function<QString(const CommonDialog&)> hook);
};

CommonDialog& CommonDialog1();
