#pragma once

#include "multiple_view/dual_layout.h"
#include "multiple_view/line_angle_measure.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class CommonDialog;
class ImageList;
class MeasureOverlay;
class PictureControl;
class VideoControlStrip;
class VideoPanel;

// The multiple view: four swing videos side by side, one of them selected. The tools
// open a video into the selected window, zoom it, and draw lines and angles over the
// videos; the control strip drives the selected window.
//
// Keys: Left and Right step the selected window, Space plays or stops it, 1 to 4 select
// a window, Z zooms, Ctrl+C copies the selected window's frame with the drawing on it.
class frmDualVideo : public QWidget {
    Q_OBJECT
public:
    explicit frmDualVideo(QWidget* parent = nullptr);
    ~frmDualVideo() override;

    VideoPanel* MdPlayer[4];
    // Open Video File, Draw Angles, Draw Lines, Zoom, What's This Help.
    PictureControl* ImgMain[5];
    PictureControl* ImgWindows[4];
    VideoControlStrip* Strip = nullptr;
    MeasureOverlay* Overlay;

    std::int16_t SelectedWindow = 0;
    bool Zoomed = false;
    // The lines and the angle, with the Draw Lines and Draw Angles modes.
    LineAngleMeasure Measure;

    // Handlers.
    void ImgMain_Click(int index);
    void ImgMain_MouseDown(int index);
    void ImgMain_MouseUp(int index);
    void ImgWindows_Click(int index);
    // x, y in twips from the top left corner of video window k.
    void MdPlayer_PointerDown(int k, double x, double y);
    void MdPlayer_PointerMove(int k, double x, double y);

    // The selected window's picture as shown, with the lines, arms and label over it,
    // its window and frame as its "Title" text and the angle on show as its "Angle";
    // a null image when the window has no video.
    QImage FramePicture() const;
    // Puts FramePicture on the clipboard.
    void CopyFrame();

    // The layout of the window's controls in twips, worked out at opening.
    const DualLayout& Layout() const { return layout_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void opening();
    void openVideo();
    void toggleAngles();
    void toggleLines();
    void zoom();
    void showNormalLayout();
    void showTool(int index, bool pressed);
    void showDrawingPointer();
    void stripPressFailed(int number);
    QPointF windowPoint(int k, double x, double y) const;

    DualLayout layout_;
    const ImageList* DMImgListMain[2] = {nullptr, nullptr};
    const ImageList* DImgListWindows[2] = {nullptr, nullptr};
    CommonDialog* dialog_ = nullptr;
};
