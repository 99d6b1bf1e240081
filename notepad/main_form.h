#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QStatusBar;
class QTextEdit;
class QToolBar;
class frmDocument;

// fMainform: the notepad's frame, a multiple-document window whose child windows
// are the documents.
class fMainform : public QMainWindow {
    Q_OBJECT
public:
    // Starts with the file, or, without one, with the clipboard's document.
    explicit fMainform(const QString& file = {}, QWidget* parent = nullptr);
    ~fMainform() override;

    // Opens a new document window from the file the clipboard's text names, when
    // it names rich text; else the window is empty and the status bar says why.
    void OpenClipboardDocument();
    // Opens the file in a new document window.
    void OpenFile(const QString& path);
    // A file open in a window is never opened twice: its window comes to the front.
    // False when no window holds the file.
    bool BringToFront(const QString& path);

    // Saves the document; sets Module3::SaveCancelled. Returns true when it was
    // written. A document not read as rich text is saved through Save As, and a
    // file changed on disk meanwhile is replaced only when the user says so.
    bool SaveDocument(frmDocument* document);
    bool SaveDocumentAs(frmDocument* document, const QString& title = QStringLiteral("Save As"));

    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    // Bullets on for the selection's paragraphs, or off when all have them.
    void ToggleBullet();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();

    // The document window with the focus in the frame, or none.
    frmDocument* ActiveDocument() const;
    QList<frmDocument*> Documents() const;

    QMdiArea* mdiArea() const { return mdiArea_; }
    QComboBox* cbofontname() const { return cbofontname_; }
    QComboBox* cbofontsize() const { return cbofontsize_; }
    QToolBar* tbToolBar() const { return tbToolBar_; }
    QWidget* Toolbar1() const { return Toolbar1_; }
    QAction* MenuEntry(const QString& path) const;

    // File dialogs and the questions are modal; tests answer them instead. The file
    // hook gets the dialog's title, filter, the file name it starts with and the
    // chosen filter (which it may change), and answers the chosen file ("" for a
    // cancel); the question hook answers with one of the question's buttons.
    using FileDialogHook = std::function<QString(const QString& title, const QString& filter,
                                                 const QString& fileName, QString& chosenFilter)>;
    using QuestionHook = std::function<QMessageBox::StandardButton(const QString& text)>;
    static void SetFileDialogHook(FileDialogHook hook);
    static void SetQuestionHook(QuestionHook hook);
    // The font and colour dialogs: the hook gets the preset and answers false for a
    // cancel, or true with the choice in place of the preset.
    using FontDialogHook = std::function<bool(QFont& font)>;
    using ColorDialogHook = std::function<bool(QColor& colour)>;
    static void SetFontDialogHook(FontDialogHook hook);
    static void SetColorDialogHook(ColorDialogHook hook);

    // Format > Font and Color: on a selection of one font (or colour) only; Cancel
    // changes nothing, and a mixed selection is left alone with a word in the status bar.
    void mnuFormatFont_Click();
    void mnuFormatColor_Click();
    // Insert > Picture, TextFile and Object put what the user chooses at the caret.
    void mnuInsertPicture_Click();
    void mnuInsertTextFile_Click();
    void mnuInsertObject_Click();
    // File > Print: the active document to the current printer, or to a PDF file when no
    // printer is installed (the user is asked) or the setup chose a file; a failure is
    // said. File > PrintSetup chooses the printer and its settings.
    void mnuFilePrint_Click();
    void mnuFilePrintSetup_Click();
    QPrinter& CurrentPrinter();
    // Tests say whether a printer is installed.
    static void SetPrinterCheck(std::function<bool()> check);

    // Asks "Do you wish to save current project?" about the document and saves it on
    // Yes. Returns false when the user cancelled the save or it failed, so whatever
    // asked must not go on.
    bool AskToSave(frmDocument* document);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadPlacement();
    void BuildMenus();
    void BuildToolbars();
    void FillFontBoxes();
    void UpdateWindowMenu();
    QMdiSubWindow* AddDocumentWindow(frmDocument* document);
    // The frame's one file dialog; without a filter, the notes files' own.
    QString ShowFileDialog(bool save, const QString& title, const QString& proposed = {},
                           const QString& filter = {});
    bool WriteDocument(frmDocument* document, const QString& path);
    QMessageBox::StandardButton
    Ask(const QString& text, QMessageBox::StandardButtons buttons,
        const QList<QPair<QMessageBox::StandardButton, QString>>& captions);
    void ShowStatus(const QString& text);
    void cbofontname_Click();
    void cbofontsize_Click();
    // main_form_edit.cpp: the editing commands and the states that follow the document.
    void ConnectEditing();
    void WatchDocument(frmDocument* document);
    void UpdateEditingState();
    void withText(const std::function<void(QTextEdit&)>& command);
    void changeCase(bool upper);
    void formatButton_Click(int index);
    void printToPrinter(frmDocument& document, QPrinter& printer);

    QMdiArea* mdiArea_;
    QToolBar* tbToolBar_ = nullptr;
    QWidget* Toolbar1_ = nullptr;
    QComboBox* cbofontname_ = nullptr;
    QComboBox* cbofontsize_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QStatusBar* sbStatusBar_ = nullptr;
    QMenu* mnuWindow_ = nullptr;
    QList<QAction*> windowListActions_;
    std::unique_ptr<QPrinter> printer_;
    // The frame's one file dialog keeps the last chosen name from one use to the next.
    QString dialogFileName_;
};
