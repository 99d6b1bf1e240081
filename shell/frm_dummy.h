#pragma once

#include "common/image_list.h"

#include <QCursor>
#include <QWidget>

// The picture store: a hidden window (caption "Dummy") that holds every picture
// the views show. Images are numbered from 1; a pair of lists [0] and [1] holds
// the released (unselected) and pressed (selected) looks of the same buttons,
// and button i of an array uses image i + 1.
//
// DImgListLED            10  the LED digit n - 1 ("0" .. "9")
// DImgListVideoControls  [0] 5: Play, Stop, Fast Back, Fast Forward, Frame Roller
//                        [1] 9: the same pressed (5 = roller held, not stepping),
//                            6 roller stepping back slowly, 7 back fast,
//                            8 forward slowly, 9 forward fast
// DImgListForm           4   open released, open pressed, What's This released,
//                            What's This pressed
// DImgListGraph          [0]/[1] 5 each: 1 graph control showing linear graphs,
//                            2 graph control showing angular graphs,
//                            3 Displacement, 4 Velocity, 5 Acceleration
// DMImgListMain          [0]/[1] 5 each: Open Video File, Draw Angles,
//                            Draw Lines, Zoom, What's This Help
// DImgListWindows        [0]/[1] 4 each: video window buttons 1 to 4
// DImgListVideo          [0] 2: play, roller
//                        [1] 6: play pressed, roller held, back slowly,
//                            back fast, forward slowly, forward fast
// DImgListMain           [0]/[1] 4 each: Open Video File, Show Model Image,
//                            Adjust Model Image, What's This Help
// DImgListModel          61  the model swing in swing order, transparent
//                            around the figure
// ImgWelcome             1   the welcome picture (about 2.08 : 1)
// ImgLogo                1   the program's logo (about square)
// ImgPlates              3   1 control strip plate (wide, about 5 : 1),
//                            2 model view video controls plate (about 2 : 3),
//                            3 model roller plate (square)
// ImgCaptions            2   1 "video controls", 2 "model controls"
//                            (about 3.5 : 1)
class frmDummy : public QWidget {
    Q_OBJECT
public:
    // Creates the one picture store if it is not loaded yet and returns it.
    // Throws ProgramError when a picture cannot be read.
    static frmDummy* Load();
    // The loaded picture store, or null before Load and after Unload.
    static frmDummy* Instance();
    // The loaded picture store; without one, a ProgramError saying that the window
    // named (for example "the single view") has no pictures.
    static frmDummy& Required(const QString& window);
    static void Unload();

    ImageList DImgListLED;
    ImageList DImgListVideoControls[2];
    ImageList DImgListForm;
    ImageList DImgListGraph[2];
    ImageList DMImgListMain[2];
    ImageList DImgListWindows[2];
    ImageList DImgListVideo[2];
    ImageList DImgListMain[2];
    ImageList DImgListModel;

    ImageList ImgWelcome;
    ImageList ImgLogo;
    ImageList ImgPlates;
    ImageList ImgCaptions;

    // Pointer shown over every picture button.
    QCursor ButtonCursor;
    // Pointer shown over a video window while lines or angles are drawn.
    QCursor DrawCursor;

private:
    frmDummy();
    ~frmDummy() override;
};
