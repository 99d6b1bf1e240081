#pragma once

#include <QStringList>

// "kinetra-export frame VIDEO N OUT.png": writes frame N (0 is the first) of
// VIDEO exactly as the video panel shows it, unscaled and turned upright.
// args are the words after "frame"; returns the exit status (0 when written,
// 1 with a message on standard error otherwise).
int ExportFrameCommand(const QStringList& args);
