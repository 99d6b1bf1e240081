#pragma once

#include <QString>

// Opens a compiled help file in the program's help viewer at its topics window
// (contents, index and search). Throws ProgramError (FileNotFound) when the
// file is missing or is not a help file.
void OpenHelpFile(const QString& helpFile);

// Opens a compiled help file at the page of a topic number. Throws ProgramError
// (FileNotFound) when the file is missing or is not a help file, or when no
// page carries that topic number.
void OpenHelpTopic(const QString& helpFile, int topicNumber);
