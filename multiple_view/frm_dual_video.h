#pragma once

#include <QWidget>

class frmDualVideo : public QWidget {
    Q_OBJECT
public:
    explicit frmDualVideo(QWidget* parent = nullptr);
};
