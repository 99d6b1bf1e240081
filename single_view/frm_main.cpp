#include "single_view/frm_main.h"

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Single view window");
}
