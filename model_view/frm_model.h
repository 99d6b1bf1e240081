#pragma once

#include <QWidget>

class frmModel : public QWidget {
    Q_OBJECT
public:
    explicit frmModel(QWidget* parent = nullptr);
};
