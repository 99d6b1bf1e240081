#pragma once

#include <cstdint>

// The model view's tool states and the model's step: no widgets.

// What "Show Model Image" and "Adjust Model Image" may do: the model is shown only over a
// video the user opened, adjusted only while shown; hiding it ends the adjusting.
class ModelTools {
public:
    enum class Refusal {
        None,
        // "You Must Frist Open a Video File."
        NoVideo,
        // "You Must Press the Show Model Button First to Adjust The Model."
        ModelHidden,
    };

    void VideoOpened() { VideoOpen = true; }
    Refusal ShowModel();
    Refusal AdjustModel();

    bool VideoOpen = false;
    bool ModelShown = false;
    bool AdjustMode = false;
};

// One tick of the model roller's timer: the model image shown next (1 to count). Back (mode
// 1) stops at 1 and forward (mode 2) at count, never wrapping; mode 0 and a hidden model
// change nothing, and mode 0 ends the ticking.
struct ModelTick {
    int frame;
    bool stopTimer;
};
ModelTick ModelStep(int frame, std::int16_t stepMode, int count, bool shown);
