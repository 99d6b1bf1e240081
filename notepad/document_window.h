#pragma once

#include "notepad/disk_stamp.h"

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
    // Writes the content to the file as rich text; throws ProgramError, leaving
    // the content, the caption and any existing file as they were, when it cannot
    // be written.
    void SaveFile(const QString& path);

    // The document's file held rich text (or was written by it), so a save may
    // replace it; plain text, CSV or HTML must be saved under another name.
    bool ReadFromRichText() const { return readFromRichText_; }
    // Someone else changed the document's file since it was read or saved here.
    bool ChangedOnDisk() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();

    QTextEdit* rtfText_;
    bool readFromRichText_ = false;
    DiskStamp stamp_;
};
