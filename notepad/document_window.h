#pragma once

#include <QString>
#include <QWidget>

class QTextEdit;

// frmDocument: one rich-text document in a child window of the frame. The window's
// caption is the document's file path; a caption starting with "Document" marks a
// document that has no file yet.
class frmDocument : public QWidget {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);

    QTextEdit* rtfText() const { return rtfText_; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool HasFile() const;

    // Replaces the content with the file's; throws ProgramError, leaving the
    // content as it was, when the file cannot be read.
    void LoadFile(const QString& path);
    // Writes the content to the file; throws ProgramError, leaving the content,
    // the caption and any existing file as they were, when it cannot be written.
    void SaveFile(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();

    QTextEdit* rtfText_;
};
