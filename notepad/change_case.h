#pragma once

class QTextCursor;

// Turns the letters of the selection into upper or lower case. Every character keeps its
// format, and pictures and other objects stay where they are; the change is one undo step
// and the selection covers the changed text afterwards.
void ChangeCase(QTextCursor& cursor, bool upper);
