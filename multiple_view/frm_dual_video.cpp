#include "multiple_view/frm_dual_video.h"

frmDualVideo::frmDualVideo(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Multiple view window");
}
