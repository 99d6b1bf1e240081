#pragma once

#include "model_view/model_layout.h"
#include "model_view/model_tools.h"

#include <QWidget>
#include <cstdint>

class CommonDialog;
class FrameCounter;
class FrameRoller;
class ImageList;
class ModelOverlay;
class PictureControl;
class QScrollBar;
class QTimer;
class VideoPanel;

// The model view: one swing video with the model swing laid over it. The model roller
// steps through the model's pictures, the four scroll bars size and place the model, and
// a reduced strip (play button, video roller, frame counter) drives the video.
//
// Beyond the buttons: the mouse wheel over the model or its roller changes the model's
// opacity; while adjusting, the arrow keys move the model a pixel (Shift+arrows size it).
class frmModel : public QWidget {
    Q_OBJECT
public:
    explicit frmModel(QWidget* parent = nullptr);
    ~frmModel() override;

    VideoPanel* MediaPlayer1;
    ModelOverlay* ImgModel;
    // Open Video File, Show Model Image, Adjust Model Image, What's This Help.
    PictureControl* ImgMain[4];
    QScrollBar* HScroll1;
    QScrollBar* HScroll2;
    QScrollBar* VScroll1;
    QScrollBar* VScroll2;
    PictureControl* ImgVideoPlate;
    PictureControl* ImgVCLabel;
    PictureControl* ImgPlay;
    PictureControl* ImgRoller;
    FrameCounter* Counter = nullptr;
    // 0: the model roller, 1: its plate.
    PictureControl* ImgModelControl[2];
    PictureControl* ImgMCLabel;

    ModelTools Tools;
    std::int16_t ModelFrame = 1;
    std::int16_t ModelFrameCount = 0;

    QTimer& timerVideo();
    QTimer& TimerModel();
    std::int16_t StepMode() const;
    std::int16_t ModelStepMode() const;

    // Handlers.
    void ImgMain_Click(int index);
    void ImgModelTick();

    const ModelLayout& Layout() const { return layout_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void opening();
    void layOutScrollBars();
    void layOutVideoControls();
    void openVideo();
    void showModel();
    void adjustModel();
    void showTool(int index, bool pressed);
    void followBars();
    void connectControls();

    ModelLayout layout_;
    const ImageList* DImgListVideo[2] = {nullptr, nullptr};
    const ImageList* DImgListMain[2] = {nullptr, nullptr};
    const ImageList* DImgListModel = nullptr;
    CommonDialog* dialog_ = nullptr;
    FrameRoller* videoRoller_ = nullptr;
    FrameRoller* modelRoller_ = nullptr;
};
