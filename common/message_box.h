#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The program's title, used by message boxes that have no title of their own.
void setProgramTitle(const QString& title);
QString programTitle();

// A modal message box with one OK button. An empty title gives the program's title.
void showMessage(QWidget* parent, const QString& title, const QString& text,
                 QMessageBox::Icon icon);

// Message boxes are modal; tests replace them by a recorder so nothing blocks.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};
using MessageSink = std::function<void(const ShownMessage&)>;
void setMessageSink(MessageSink sink);
