#pragma once

// Program-wide notepad state shared by the frame and every document window.
namespace Module3 {
// The last SaveDocument ended because the user cancelled its save dialog.
inline bool SaveCancelled = false;
} // namespace Module3
