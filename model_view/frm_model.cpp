#include "model_view/frm_model.h"

frmModel::frmModel(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Model View");
}
