/*
 * Test helpers that load the bundle through JUCE's hosting at 44.1 kHz, move the component's state
 * in and out of the host's XML state, set up a stereo layout with a simulated play head, and feed
 * audio either through JUCE in blocks or straight to the component's process call.
 */
#include "BundleHost.h"
#include <gtest/gtest.h>

std::unique_ptr<juce::AudioPluginInstance> loadBundle (int blockSize)
{
    juce::String error;
    auto instance = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), 44100.0, blockSize, error);
    // A failed load is recorded as a test failure but still returns null, so callers must check
    // before use.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// The host's state (JUCE's hosting keeps the component's state as base64 in an XML element) with
// the component's state swapped for another.
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    // The old text goes first so the new base64 replaces the stored state rather than joining it.
    xml->getChildByName ("IComponent")->deleteAllTextElements();
    xml->getChildByName ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock state;
    state.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    return state;
}

void prepareStereo (juce::AudioPluginInstance& plugin, SimulatedPlayHead& head, int blockSize)
{
    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (Set::stereo());
    layout.outputBuses.add (Set::stereo());
    // ASSERT_TRUE returns from this function on failure, so neither the play head nor the
    // preparation is set.
    ASSERT_TRUE (plugin.setBusesLayout (layout));
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (44100.0, blockSize);
}

// Processes the audio in blocks of the given length, the transport following.
void processInBlocks (juce::AudioPluginInstance& plugin, SimulatedPlayHead& head, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // The block aliases the caller's channels from start, so processing writes in place; the
        // last block is shorter, e.g. 1000 samples at 256 give 256, 256, 256 and 232.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        // The play head is moved to the block's first sample before each call.
        head.timeInSamples = start;
        plugin.processBlock (block, midi);
    }
}

Steinberg::tresult processStraight (Steinberg::Vst::IAudioProcessor& processor, juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                    int start, int length, Steinberg::Vst::IParameterChanges* changes, bool playing,
                                    const Steinberg::Vst::ProcessContext* transport)
{
    // Only channels 0 and 1 are used, so both buffers need at least two channels and room for
    // length samples from start.
    float* in[] = { input.getWritePointer (0, start), input.getWritePointer (1, start) };
    float* out[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
    Steinberg::Vst::AudioBusBuffers inputs {}, outputs {};
    inputs.numChannels = outputs.numChannels = 2;
    inputs.channelBuffers32 = in;
    outputs.channelBuffers32 = out;
    Steinberg::Vst::ProcessContext context {};
    context.state = Steinberg::Vst::ProcessContext::kTempoValid;
    if (playing)
        context.state |= Steinberg::Vst::ProcessContext::kPlaying;
    context.tempo = 120.0;
    context.sampleRate = 44100.0;
    context.projectTimeSamples = start;
    // A given transport replaces the whole context, so playing, the tempo and start no longer
    // shape it.
    if (transport != nullptr)
        context = *transport;
    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = length;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.inputParameterChanges = changes;
    data.processContext = &context;
    return processor.process (data);
}

// Stops at the first NaN or infinity; an empty buffer counts as finite.
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (ch, i)))
                return false;
    return true;
}
