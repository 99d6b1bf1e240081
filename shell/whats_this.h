#pragma once

class QWidget;

// Gives a control its help topic number in "kinetra help.hlp" and a What's This
// text pointing to it. 0 means the control has no topic (nor does any part of it).
void setHelpTopic(QWidget* control, int topicNumber);

// The topic number that a click on a control opens: its own, or that of the
// nearest enclosing control that has one; 0 when there is none.
int helpTopic(const QWidget* control);

// Turns the pointer into the What's This pointer; the next click on a control
// that has a topic number opens that topic in the program's help file. The
// help key (F1) opens the topic of the control that has the keyboard focus.
void enterWhatsThisMode();
