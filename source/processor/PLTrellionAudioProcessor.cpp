#include "PLTrellionAudioProcessor.h"
#include "ParameterLayout.h"
#include "../parameters/ParamIDs.h"
#include "ParameterDocument.h"
#include "StateLoadOutcome.h"
#include "../engine/NonFiniteSamples.h"
#include "../editor/PLTrellionAudioProcessorEditor.h"

namespace
{
float gainOf (float dB) noexcept { return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f; }

// The mean of the squares: each square in single precision when wide is false, in double
// precision when it is true.
template <bool wide>
double meanSquare (const float* data, int numSamples) noexcept
{
    auto square = [] (float x) { return wide ? (double) x * (double) x : (double) (x * x); };
    // Four running sums, so the additions do not wait on each other.
    double sums[4] {};
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        for (int k = 0; k < 4; ++k)
            sums[k] += square (data[i + k]);
    for (; i < numSamples; ++i)
        sums[0] += square (data[i]);
    return (sums[0] + sums[1] + sums[2] + sums[3]) / (double) numSamples;
}

float rms (const float* data, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0.0f;
    auto meanOfSquares = meanSquare<false> (data, numSamples);
    // A finite sample beyond about 1.8e19 has no finite single-precision square. Such a block is
    // measured again with the squares in double precision, where the level of any finite block
    // is finite; ordinary blocks keep their single-precision squares and the levels they had.
    if (! std::isfinite (meanOfSquares))
        meanOfSquares = meanSquare<true> (data, numSamples);
    return (float) std::sqrt (meanOfSquares);
}

// The listening order: the globals in their own order, then the module parameters.
std::vector<int> listenedParameters()
{
    std::vector<int> order { ParamIndex::pageNum, ParamIndex::input, ParamIndex::mix, ParamIndex::output,
                             ParamIndex::stutterTimeFree, ParamIndex::stutterTimeBpm, ParamIndex::stutterSync,
                             ParamIndex::refreshTimeFree, ParamIndex::refreshTimeBpm, ParamIndex::refreshSync };
    for (int i = 0; i < ParamIndex::count; ++i)
        if (parameterTable[(size_t) i].module >= 0)
            order.push_back (i);
    return order;
}
} // namespace

//==============================================================================
PLTrellionAudioProcessor::PLTrellionAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout()),
      engine (parameters)
{
    for (size_t i = 0; i < rawValues.size(); ++i)
        rawValues[i] = parameters.getRawParameterValue (parameterTable[i].id);

    for (int index : listenedParameters())
        parameters.addParameterListener (parameterTable[(size_t) index].id, this);
}

PLTrellionAudioProcessor::~PLTrellionAudioProcessor()
{
    for (int index : listenedParameters())
        parameters.removeParameterListener (parameterTable[(size_t) index].id, this);
}

juce::AudioProcessorValueTreeState::ParameterLayout PLTrellionAudioProcessor::createParameterLayout()
{
    return ParameterLayout::create();
}

bool PLTrellionAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void PLTrellionAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const int channels = getTotalNumOutputChannels();
    const int samples = std::max (samplesPerBlock, 1);
    if (dryBuffer.getNumChannels() != channels || dryBuffer.getNumSamples() != samples)
        dryBuffer.setSize (channels, samples, false, false, false);
    dryBuffer.clear();

    engine.prepare ({ sampleRate, (juce::uint32) samples, (juce::uint32) channels });
    updateEngineParameters();
}

void PLTrellionAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();
    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    buffer.applyGain (gainOf (inputGainDb.load (std::memory_order_relaxed)));
    // A NaN or infinity from the host (or the gain) would be captured and replayed in every
    // repeat, and kept in the dry copy: it goes here, before anything keeps it.
    for (int ch = 0; ch < numChannels; ++ch)
        zeroNonFinite (buffer.getWritePointer (ch), numSamples);
    for (int ch = 0; ch < std::min (2, numChannels); ++ch)
        inputLevels[(size_t) ch].store (rms (buffer.getReadPointer (ch), numSamples));

    float bpm = 120.0f;
    double time = 0.0;
    bool playing = false;
    bool hasTime = false;
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto hostBpm = position->getBpm())
                bpm = (float) *hostBpm;
            if (const auto samples = position->getTimeInSamples())
            {
                time = (double) *samples;
                hasTime = true;
            }
            playing = position->getIsPlaying();
        }
    }
    lastTimelinePosition.store (hasTime ? time : std::numeric_limits<double>::quiet_NaN(), std::memory_order_release);

    // A host block larger than announced is processed in pieces that fit the dry buffer.
    const int chunkSize = dryBuffer.getNumSamples();
    if (chunkSize > 0 && numChannels <= dryBuffer.getNumChannels())
    {
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int n = std::min (chunkSize, numSamples - start);
            juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), numChannels, start, n);
            processChunk (chunk, time + start, bpm, playing);
        }
    }

    buffer.applyGain (gainOf (outputGainDb.load (std::memory_order_relaxed)));
    // Finite input beyond full scale can still overflow on the way (the mix's difference of wet
    // and dry, the output gain); a NaN or infinity on the host's bus would poison everything
    // after it, so none leaves.
    for (int ch = 0; ch < numChannels; ++ch)
        zeroNonFinite (buffer.getWritePointer (ch), numSamples);
    for (int ch = 0; ch < std::min (2, numChannels); ++ch)
        outputLevels[(size_t) ch].store (rms (buffer.getReadPointer (ch), numSamples));
}

void PLTrellionAudioProcessor::processChunk (juce::AudioBuffer<float>& chunk, double time, float bpm, bool playing) noexcept
{
    const int numChannels = chunk.getNumChannels();
    const int n = chunk.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, chunk, ch, 0, n);

    const bool gated = frozen.load() && freezeStartCaptured.load (std::memory_order_acquire);
    const double start = freezeStartSample.load();

    engine.process (chunk, bpm, playing);

    if (gated)
    {
        int firstLive = n;
        for (int i = 0; i < n; ++i)
            if ((double) i + time >= start)
            {
                firstLive = i;
                break;
            }
        for (int ch = 0; ch < numChannels && firstLive > 0; ++ch)
            chunk.copyFrom (ch, 0, dryBuffer, ch, 0, firstLive);
    }

    const float wetAmount = mixPercent.load (std::memory_order_relaxed) / 100.0f;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* wet = chunk.getWritePointer (ch);
        const float* dry = dryBuffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
            wet[i] = (wet[i] - dry[i]) * wetAmount + dry[i];
    }
}

//==============================================================================
void PLTrellionAudioProcessor::parameterChanged (const juce::String&, float)
{
    changeEpoch.fetch_add (1, std::memory_order_acq_rel);
    updateEngineParameters();
}

void PLTrellionAudioProcessor::updateEngineParameters() noexcept
{
    // Hand-overs may race on different threads. One that saw a change arrive while it ran goes
    // again, so the last values stored are never older than the tree's.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto seen = changeEpoch.load (std::memory_order_acquire);
        handOverOnce();
        if (changeEpoch.load (std::memory_order_acquire) == seen)
            break;
    }
}

void PLTrellionAudioProcessor::handOverOnce() noexcept
{
    engine.handOver (rawValues);

    auto storeFinite = [] (std::atomic<float>& field, float value)
    {
        if (std::isfinite (value))
            field.store (value, std::memory_order_relaxed);
    };
    storeFinite (inputGainDb, rawValues[ParamIndex::input]->load (std::memory_order_relaxed));
    storeFinite (mixPercent, rawValues[ParamIndex::mix]->load (std::memory_order_relaxed));
    storeFinite (outputGainDb, rawValues[ParamIndex::output]->load (std::memory_order_relaxed));
}

//==============================================================================
void PLTrellionAudioProcessor::setFrozen (bool on) noexcept
{
    frozen.store (on);
    if (on)
    {
        // The play head belongs to the audio thread; use the position its last block published.
        const double position = lastTimelinePosition.load (std::memory_order_acquire);
        if (! std::isnan (position))
        {
            freezeStartSample.store (position);
            freezeStartCaptured.store (true, std::memory_order_release);
        }
    }
    else
    {
        freezeStartCaptured.store (false, std::memory_order_release);
    }
}

//==============================================================================
void PLTrellionAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = ParameterDocument::create (parameters))
        ParameterDocument::writeContainer (*xml, destData);
}

void PLTrellionAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The blob comes from a project file: anything we refuse leaves the settings as they are.
    using Result = StateLoadOutcome::Result;
    auto result = Result::refused;
    if (auto xml = ParameterDocument::readContainer (data, sizeInBytes, parameters.state.getType()))
    {
        const auto applied = ParameterDocument::apply (parameters, *xml);
        if (applied != ParameterDocument::Applied::nothing)
            updateEngineParameters();
        result = applied == ParameterDocument::Applied::whole ? Result::whole
               : applied == ParameterDocument::Applied::partly ? Result::partly : Result::refused;
    }
    StateLoadOutcome::record (result);
}

juce::AudioProcessorEditor* PLTrellionAudioProcessor::createEditor()
{
    return new PLTrellionAudioProcessorEditor (*this, parameters);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PLTrellionAudioProcessor();
}
