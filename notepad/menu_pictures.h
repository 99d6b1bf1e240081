#pragma once

#include <QIcon>
#include <QString>

// frmPics: the notepad's own 16 by 16 pictures, drawn once and looked up by name
// ("picopen", "picsave", ... for the menus; the toolbar button keys "New", "Bold" ...).
namespace frmPics {
QIcon Picture(const QString& name);
}
