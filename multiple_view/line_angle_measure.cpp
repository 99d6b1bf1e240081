/*
 * Runs the line and angle tools as a small state machine over the fields of LineAngleMeasure, and
 * draws nothing itself. The toggles keep at most one tool on. PointerDown sends each press to the
 * angle path or the line path, and PointerMove stretches whichever line or arm is still open. An
 * angle takes three presses in one window: the start of the first arm, the vertex, then the end of
 * the second arm. A line takes two presses.
 */
#include "multiple_view/line_angle_measure.h"

#include "multiple_view/angle_measure.h"

bool LineAngleMeasure::ToggleAngles() {
    if (AngleMode) {
        AngleMode = false;
        lnAng[0].visible = lnAng[1].visible = false;
        lblAng.visible = false;
    } else {
        AngleMode = true;
        // With AngleReady set, the next press in any window begins a fresh angle.
        AngleReady = true;
        LineMode = false;
    }
    return AngleMode;
}

bool LineAngleMeasure::ToggleLines() {
    if (LineMode) {
        LineMode = false;
        for (OverlayLine& line : Line1)
            line.visible = false;
        LineStarted = false;
        // Clearing the count and LineStarted lets the next Draw Lines start again at Line1[0],
        // with no half-drawn line carried over.
        LineCount = 0;
    } else {
        LineMode = true;
        AngleMode = false;
    }
    return LineMode;
}

void LineAngleMeasure::HideAll() {
    lnAng[0].visible = lnAng[1].visible = false;
    lblAng.visible = false;
    for (OverlayLine& line : Line1)
        line.visible = false;
}

LineAngleMeasure::Press LineAngleMeasure::PointerDown(int window, QPointF point) {
    if (AngleMode) {
        anglePress(window, point);
        return Press::Done;
    }
    if (!LineMode)
        return Press::Done;
    // Refusing here keeps LineCount below kLines, so linePress never indexes past Line1.
    if (LineCount >= kLines)
        return Press::NoMoreLines;
    linePress(point);
    return Press::Done;
}

void LineAngleMeasure::anglePress(int window, QPointF point) {
    if (AngleReady) {
        FirstArmOpen = true;
        AngleReady = false;
        lnAng[0].visible = lnAng[1].visible = false;
        lblAng.visible = false;
        // Only presses and moves in this window continue the angle until it is closed.
        AngleWindow = static_cast<std::int16_t>(window);
        // Both ends sit on the press point, so the arm has no length until the pointer moves.
        lnAng[0].from = lnAng[0].to = point;
        return;
    }
    // While an angle is drawn, a press in another window does nothing.
    if (window != AngleWindow)
        return;
    if (FirstArmOpen) {
        FirstArmOpen = false;
        SecondArmOpen = true;
        lnAng[0].to = point;
        lnAng[1].from = lnAng[1].to = point;
    } else if (SecondArmOpen) {
        AngleReady = true;
        SecondArmOpen = false;
        lnAng[1].to = point;
        showAngle();
    }
}

void LineAngleMeasure::linePress(QPointF point) {
    OverlayLine& line = Line1[LineCount];
    if (!LineStarted) {
        // The line shows from the first pointer movement on.
        line.from = line.to = point;
        LineStarted = true;
    } else {
        line.to = point;
        LineStarted = false;
        // After a line's second press LineCount goes from 0 to 1, so the next press starts
        // Line1[1].
        ++LineCount;
    }
}

// An arm without length has no angle: the label keeps its text.
void LineAngleMeasure::showAngle() {
    const QPointF vertex = lnAng[0].to;
    lblAng.at = vertex;
    lblAng.visible = true;
    // The angle is measured between the first arm's start, the vertex and the second arm's end.
    if (const auto degrees = ArmsAngle(lnAng[0].from, vertex, lnAng[1].to))
        lblAng.text = AngleLabel(*degrees);
}

void LineAngleMeasure::PointerMove(int window, QPointF point) {
    // While angle mode is on, moves in other windows change nothing.
    if (AngleMode && window == AngleWindow) {
        for (int arm = 0; arm < 2; ++arm) {
            if (arm == 0 ? FirstArmOpen : SecondArmOpen) {
                lnAng[arm].visible = true;
                lnAng[arm].to = point;
            }
        }
    } else if (LineMode && LineStarted) {
        Line1[LineCount].visible = true;
        Line1[LineCount].to = point;
    }
}
