#pragma once

#include "ModuleFrame.h"

// Its effect stage is not built yet: the frame's gains and mix law apply to the unchanged signal.
class SidechainModule
{
public:
    ModuleFrame frame { EffectModuleId::sidechain };

    void prepare (const juce::dsp::ProcessSpec& spec);
    // A change of Follow mode restarts the shape; the reset itself runs on the audio thread.
    void setFollowMode (int mode) noexcept;
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen, bool isPlaying, int engineStutterLength, int engineRefreshLength);
};
