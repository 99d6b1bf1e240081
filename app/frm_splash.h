#pragma once

#include <QDialog>
#include <QGroupBox>

class QLabel;
class QPushButton;
class PictureControl;

// The frame of the About box: a click on its empty area closes the box, a
// click on a label or the logo does not.
class SplashFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

signals:
    void emptyAreaClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The About box: product, version, the maker's lines and the logo. Shown
// without blocking the main window; the first character key, a click on its
// frame or on "OK" closes and discards it.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    SplashFrame* Frame1;
    PictureControl* imgLogo;
    QLabel* lblCompanyProduct;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblNotice;
    QLabel* lblCompany[7];
    QLabel* lblWarning;
    QPushButton* cmbOK;

    // "Version major.minor.revision" of this build.
    static QString VersionText();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool closesOnKey(QEvent* event);
};
