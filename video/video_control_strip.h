#pragma once

#include "video/frame_counter.h"
#include "video/frame_roller.h"

#include <QCursor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class ImageList;
class PictureControl;
class ProgramError;
class QWidget;
class VideoPanel;

// One roller step: the panel moves the given number of frames from where it stands,
// each step on its own.
void StepVideo(VideoPanel& panel, int frames);

// The control strip under a view's video: plate, the transport buttons Play,
// Stop, Fast Back and Fast Forward (ImgVideoControl(0..3)), the frame roller
// (ImgVideoControl(4)) with its timer timerVideo, and the frame counter.
//
// How a view embeds it:
//   - construct it with the view as parent, the picture store's lists (plate
//     image, DImgListVideoControls[0] and [1], DImgListLED) and the options;
//   - call VideoControl_SetUp once the view has its size (all in twips);
//   - connect each panel's PositionChanged to ShowFrameNumber (the new position);
//   - call handleKey from the view's keyPressEvent (Left and Right step one
//     frame, Space plays or stops);
//   - the strip drives whatever panel options.player returns at that moment.
// The controls are children of the view and its members here; nothing else
// is needed.
class VideoControlStrip : public QObject {
    Q_OBJECT
public:
    struct Pictures {
        const ImageList& plate;
        int plateImage;
        const ImageList& released; // DImgListVideoControls[0]
        const ImageList& pressed;  // DImgListVideoControls[1]
        const ImageList& led;      // DImgListLED
    };

    struct Options {
        // The panel the strip drives, looked up again at every press, tick and
        // key; null means no panel (the general failure).
        std::function<VideoPanel*()> player;
        // When set, presses and keys do nothing while it answers false (the
        // single view's VideoOpen).
        std::function<bool()> videoOpen;
        // When set, a press stops at its first failure, this runs with it and
        // then all five buttons show their released looks (the multiple view).
        // Unset, every step of a press runs on its own and failures are silent.
        std::function<void(const ProgramError&)> pressFailed;
        QString rollerTip = "Frame Roller";
        std::optional<QCursor> buttonCursor;
    };

    VideoControlStrip(QWidget* view, const Pictures& pictures, Options options);

    // Lays out plate, buttons and counter for a view of width x height twips.
    void VideoControl_SetUp(double width, double height, double unitX, double unitY);

    void ShowFrameNumber(double position);

    // Left, Right and Space; true when the key is one of them.
    bool handleKey(int key);

    std::int16_t StepMode() const { return roller_->StepMode(); }
    QTimer& timerVideo() { return roller_->timer(); }

    PictureControl* ImgVideoPlate;
    PictureControl* ImgVideoControl[5];
    FrameCounter counter;

private:
    void press(int button);
    void release(int button);
    void stepBy(int frames);
    void showReleased(int button);
    VideoPanel& panel() const;

    Pictures pictures_;
    Options options_;
    FrameRoller* roller_;
};
