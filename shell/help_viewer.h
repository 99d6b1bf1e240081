#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>

class QHelpEngine;
class QHelpSearchEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;
class HelpBrowser;

// Opens a compiled help file in the program's help viewer at its topics window
// (contents, index and search). Throws ProgramError (FileNotFound) when the
// file is missing or is not a help file.
void OpenHelpFile(const QString& helpFile);

// Opens a compiled help file at the page of a topic number. Throws ProgramError
// (FileNotFound) when the file is missing or is not a help file, and
// (InvalidProcedureCall) when no page of the file carries that topic number.
void OpenHelpTopic(const QString& helpFile, int topicNumber);

// The program's one help viewer window: a help file's contents, index and
// full-text search beside the page being read. Opening another file reuses it.
class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    // The window while it is open, else nullptr.
    static HelpViewer* instance();

    // The window showing that help file (created or switched over as needed),
    // brought to the front. Throws as OpenHelpFile does.
    static HelpViewer* showFile(const QString& helpFile);

    void showTopicsWindow();
    void showTopic(int topicNumber);

    QString helpFile() const { return helpFile_; }
    QUrl currentPage() const;
    QString pageTitle() const;
    QTextBrowser* browser() const;
    QTabWidget* tabs() const { return tabs_; }
    QHelpSearchEngine* searchEngine() const;
    // True while the full-text index is being built; searching waits for it.
    bool isIndexing() const { return indexing_; }

    ~HelpViewer() override;

private:
    HelpViewer();
    void load(const QString& helpFile);
    void unload();
    void showPage(const QUrl& url);
    void updateTitle();

    QString helpFile_;
    QString bookTitle_;
    QUrl homePage_;
    QHelpEngine* engine_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    bool indexing_ = false;

    static QPointer<HelpViewer> instance_;
};
