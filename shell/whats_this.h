#pragma once

class QWidget;

// Gives a control its help topic number in "kinetra help.hlp" and a What's This
// text pointing to it.
void setHelpTopic(QWidget* control, int topicNumber);

// The topic number a control was given, or 0.
int helpTopic(const QWidget* control);

// Turns the pointer into the What's This pointer; the next click on a control
// that has a topic number opens that topic in the program's help file.
void enterWhatsThisMode();
