#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>

// A line or an arm drawn over the videos, in window twips.
struct OverlayLine {
    QPointF from;
    QPointF to;
    bool visible = false;
};

// The angle's label, placed by its top left corner in window twips.
struct OverlayLabel {
    static constexpr double kWidth = 855;
    static constexpr double kHeight = 375;
    QPointF at;
    QString text;
    bool visible = false;
};

// The line and angle measurement of the multiple view: the two tools' modes, the four
// lines, the two arms of an angle and its label, driven by the presses and pointer
// movements the video windows report. Points are window twips; windows are numbered 0
// to 3. No widgets: the view draws what this holds.
class LineAngleMeasure {
public:
    static constexpr int kLines = 4;

    enum class Press {
        Done,
        // Four lines are finished: the view says so, nothing else changes.
        NoMoreLines,
    };

    // "Draw Angles": on, it arms a new angle and switches the lines off (leaving them on
    // show); off, it hides the arms and the label. Gives the new AngleMode.
    bool ToggleAngles();
    // "Draw Lines": on, it switches the angles off (leaving an angle on show); off, it
    // hides and forgets the lines. Gives the new LineMode.
    bool ToggleLines();
    // "Zoom": every line, arm and the label are hidden; counts and flags stay.
    void HideAll();

    Press PointerDown(int window, QPointF point);
    void PointerMove(int window, QPointF point);

    bool AngleMode = false;
    bool LineMode = false;
    // Finished lines; the one being drawn is Line1[LineCount].
    std::int16_t LineCount = 0;
    bool LineStarted = false;
    bool AngleReady = false;
    bool FirstArmOpen = false;
    bool SecondArmOpen = false;
    std::int16_t AngleWindow = 0;

    OverlayLine Line1[kLines];
    OverlayLine lnAng[2];
    OverlayLabel lblAng;

private:
    void anglePress(int window, QPointF point);
    void linePress(QPointF point);
    void showAngle();
};
