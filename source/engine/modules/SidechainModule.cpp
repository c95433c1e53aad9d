#include "SidechainModule.h"
#include "TrellionBinaryData.h"

namespace
{
constexpr int volSlot = slotOf (ParamIndex::sidechainVol);
constexpr int shapeSlot = slotOf (ParamIndex::sidechainShape);
constexpr float volumeBottom = -60.1f;

struct ShapeData { const char* data; int size; };
const std::array<ShapeData, SidechainModule::numShapes> shapeData { {
    { TrellionBinaryData::sidechainShape0_wav, TrellionBinaryData::sidechainShape0_wavSize },
    { TrellionBinaryData::sidechainShape1_wav, TrellionBinaryData::sidechainShape1_wavSize },
    { TrellionBinaryData::sidechainShape2_wav, TrellionBinaryData::sidechainShape2_wavSize },
    { TrellionBinaryData::sidechainShape3_wav, TrellionBinaryData::sidechainShape3_wavSize },
    { TrellionBinaryData::sidechainShape4_wav, TrellionBinaryData::sidechainShape4_wavSize },
    { TrellionBinaryData::sidechainShape5_wav, TrellionBinaryData::sidechainShape5_wavSize },
    { TrellionBinaryData::sidechainShape6_wav, TrellionBinaryData::sidechainShape6_wavSize },
} };
}

SidechainModule::SidechainModule()
{
    // The shapes are WAV data in memory; no other format is ever fed in.
    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    for (size_t i = 0; i < shapes.size(); ++i)
        loadShape (formats, shapeData[i].data, (size_t) shapeData[i].size, shapes[i]);

    volSmoother.setCurrentAndTargetValue (volumeBottom);
}

void SidechainModule::loadShape (juce::AudioFormatManager& formats, const void* data, size_t size, juce::AudioBuffer<float>& shape)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, size, false)));

    if (reader != nullptr && reader->numChannels > 0 && reader->lengthInSamples > 0
        && reader->lengthInSamples < std::numeric_limits<int>::max())
    {
        shape.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        if (reader->read (&shape, 0, shape.getNumSamples(), 0, true, true))
            return;
    }

    // Unreadable data: a single silent sample, so the wet path is silent.
    shape.setSize (1, 1);
    shape.clear();
}

const juce::AudioBuffer<float>& SidechainModule::getShapeBuffer (int index) const noexcept
{
    return shapes[(size_t) juce::jlimit (0, numShapes - 1, index)];
}

float SidechainModule::readShape (int shapeIndex, int pos, int len) const noexcept
{
    const auto& shape = getShapeBuffer (shapeIndex);
    const int n = shape.getNumSamples();
    if (n < 1 || len <= 0)
        return 1.0f;

    const float phase = (float) (pos % len) / (float) len;
    const float t = (float) n * phase;
    const int i0 = (int) std::floor (t);
    const float frac = t - (float) i0;
    const int i1 = juce::jlimit (0, n - 1, (i0 + 1) % n);
    const float* s = shape.getReadPointer (0);
    return (1.0f - frac) * s[juce::jlimit (0, n - 1, i0)] + frac * s[i1];
}

void SidechainModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    edgeRamp.setRampLength (spec.sampleRate, (int) (spec.sampleRate * 0.01));

    for (auto* smoother : { &mixSmoother, &volSmoother, &inputSmoother, &outputSmoother })
    {
        smoother->reset (spec.sampleRate, 0.05);
        smoother->setCurrentAndTargetValue (smoother == &volSmoother ? volumeBottom : 0.0f);
    }
    reset();
}

void SidechainModule::reset()
{
    if (! (frame.sampleRate > 0.0f))
        return;

    lastStutterPos = 0;
    mixSmoother.setCurrentAndTargetValue (frame.load (frame.mixSlot()));
    volSmoother.setCurrentAndTargetValue (frame.load (volSlot));
    inputSmoother.setCurrentAndTargetValue (frame.load (frame.inputSlot()));
    outputSmoother.setCurrentAndTargetValue (frame.load (frame.outputSlot()));
}

void SidechainModule::setFollowMode (int mode) noexcept
{
    const int clamped = juce::jlimit (0, 2, mode);
    if (clamped != frame.getFollowMode())
    {
        frame.setFollowMode (clamped);
        frame.requestReset();
    }
}

float SidechainModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen,
                                      bool isPlaying, int engineStutterLength, int engineRefreshLength)
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive)
        return x;

    lastStutterPos = stutterPos;
    lastRefreshPos = refreshPos;

    const float p = getFollowProgress (mode, { stutterPos, stutterLen, refreshPos, refreshLen });
    const float m = nextSmoothed (mixSmoother, frame.modulated (frame.mixSlot(), p));
    const float v = nextSmoothed (volSmoother, frame.modulated (volSlot, p));
    const float i = nextSmoothed (inputSmoother, frame.modulated (frame.inputSlot(), p));
    const float o = nextSmoothed (outputSmoother, frame.modulated (frame.outputSlot(), p));

    if (m <= 0.005f)
        return x;

    const float xin = x * decibelsToGain (i);
    const int shapeIndex = juce::jlimit (0, numShapes - 1, (int) frame.load (shapeSlot));

    float s = 1.0f;
    if (isPlaying)
    {
        const bool overCycle = mode == followRefresh;
        s = readShape (shapeIndex, overCycle ? lastRefreshPos : lastStutterPos,
                       overCycle ? engineRefreshLength : engineStutterLength);
    }

    float w = s * xin * decibelsToGainWithFloor (1.0f, v);
    if (mode == followRefresh)
        w = edgeRamp.applyOut (edgeRamp.applyInOut (w, refreshPos, refreshLen), refreshPos, refreshLen);
    else
        w = edgeRamp.applyInOut (w, stutterPos, stutterLen);

    const float y = xin + (w - xin) * m * 0.01f;
    return decibelsToGain (o) * y;
}
