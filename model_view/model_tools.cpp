/*
 * Implements the tool rules and the roller step as plain state changes and a pure function.
 */
#include "model_view/model_tools.h"

ModelTools::Refusal ModelTools::ShowModel() {
    if (!VideoOpen)
        return Refusal::NoVideo;
    if (ModelShown) {
        ModelShown = false;
        AdjustMode = false;
    } else {
        ModelShown = true;
    }
    return Refusal::None;
}

ModelTools::Refusal ModelTools::AdjustModel() {
    if (!ModelShown)
        return Refusal::ModelHidden;
    AdjustMode = !AdjustMode;
    return Refusal::None;
}

ModelTick ModelStep(int frame, std::int16_t stepMode, int count, bool shown) {
    // Mode 0 is tested before visibility, so it stops the timer even when the model is hidden. In
    // mode 2, frame 5 of 5 stays at 5.
    if (stepMode == 0)
        return {frame, true};
    if (!shown)
        return {frame, false};
    if (stepMode == 1)
        return {frame > 1 ? frame - 1 : frame, false};
    if (stepMode == 2)
        return {frame < count ? frame + 1 : frame, false};
    return {frame, false};
}
