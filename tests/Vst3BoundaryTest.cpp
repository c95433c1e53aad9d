#include <gtest/gtest.h>
#include "render/HostedPlugin.h"
#include "render/SimulatedPlayHead.h"
#include "render/TestLoop.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field-in-constructor", "-Wnon-virtual-dtor", "-Wdeprecated", "-Wextra-semi", "-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// What a host or a project file hands the built bundle that JUCE's VST3 wrapper alone would read
// or write out of bounds: a damaged state, a block longer than the one prepared for.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle (int blockSize)
{
    juce::String error;
    auto instance = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), 44100.0, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}

// The host's state (JUCE's hosting keeps the component's state as base64 in an XML element) with
// the component's state swapped for another.
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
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
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        head.timeInSamples = start;
        plugin.processBlock (block, midi);
    }
}

// One parameter change at one point of a block, as a host sends it.
struct OneChange final : Steinberg::Vst::IParameterChanges, Steinberg::Vst::IParamValueQueue
{
    OneChange (Steinberg::Vst::ParamID parameter, Steinberg::int32 sampleOffset, double normalised)
        : id (parameter), offset (sampleOffset), value (normalised) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override { *obj = nullptr; return Steinberg::kNoInterface; }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return 1; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override { return index == 0 ? this : nullptr; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override { return nullptr; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& at, Steinberg::Vst::ParamValue& v) override
    {
        at = offset;
        v = value;
        return index == 0 ? Steinberg::kResultOk : Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override { return Steinberg::kResultFalse; }

    Steinberg::Vst::ParamID id;
    Steinberg::int32 offset;
    double value;
};

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

// The state ends with JUCE's private section: 8-byte zero, section, 8-byte size, "JUCEPrivateData".
TEST (Vst3Boundary, DamagedPrivateDataSizeLeavesAWorkingInstanceWithOurParameters)
{
    auto source = loadBundle (512);
    ASSERT_NE (source, nullptr);
    ASSERT_TRUE (HostedPlugin::setParameter (*source, "mix", 37.0f));
    ASSERT_TRUE (HostedPlugin::setParameter (*source, "output", -6.0f));
    ASSERT_TRUE (HostedPlugin::setParameter (*source, "stutterTimeBpm", 13.0f));
    juce::MemoryBlock hostState;
    source->getStateInformation (hostState);
    const auto good = componentStateOf (hostState);

    const size_t size = good.getSize();
    ASSERT_GT (size, 31u);
    ASSERT_EQ (juce::String (static_cast<const char*> (good.getData()) + size - 15, 15), "JUCEPrivateData");
    const juce::uint64 available = size - 23; // where the size field starts
    auto withSize = [&] (juce::uint64 sectionSize)
    {
        auto state = good;
        for (int i = 0; i < 8; ++i)
            state[(int) available + i] = (char) (sectionSize >> (8 * i));
        return state;
    };
    auto withByte = [&] (size_t index, char value)
    {
        auto state = good;
        state[(int) index] = value;
        return state;
    };

    // A section that starts at offset s has size available - s.
    struct Case { const char* name; juce::MemoryBlock state; bool intact; };
    const Case cases[] = {
        { "intact", good, true },
        { "huge", withSize (0x7fffffffffffffffull), false },
        { "one past the data", withSize (available + 1), false },
        { "pointing into the header", withSize (available - 4), false },
        { "pointing into the parameter document", withSize (available - 100), false },
        { "a changed byte at length - 21", withByte (size - 21, 0x41), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadBundle (512);
        ASSERT_NE (plugin, nullptr);
        auto* mix = HostedPlugin::findParameter (*plugin, "mix");
        ASSERT_NE (mix, nullptr);
        ASSERT_NE (mix->getValue(), HostedPlugin::findParameter (*source, "mix")->getValue());

        // Straight to the component, to hear what it says about the state ...
        auto* component = componentOf (*plugin);
        ASSERT_NE (component, nullptr);
        auto bytes = c.state;
        Steinberg::MemoryStream stream (bytes.getData(), (Steinberg::TSize) bytes.getSize());
        EXPECT_EQ (component->setState (&stream), c.intact ? Steinberg::kResultTrue : Steinberg::kResultFalse);

        // ... and the way a host restores a project.
        const auto project = withComponentState (hostState, c.state);
        plugin->setStateInformation (project.getData(), (int) project.getSize());
        const auto& ours = plugin->getParameters();
        const auto& saved = source->getParameters();
        ASSERT_EQ (ours.size(), saved.size());
        for (int i = 0; i < ours.size(); ++i)
        {
            EXPECT_TRUE (std::isfinite (ours[i]->getValue())) << ours[i]->getName (64);
            EXPECT_NEAR (ours[i]->getValue(), saved[i]->getValue(), 1e-6) << ours[i]->getName (64);
        }

        SimulatedPlayHead head;
        prepareStereo (*plugin, head, 512);
        auto audio = makeTestLoop (44100.0, 120.0, 1);
        audio.setSize (2, 8192, true);
        processInBlocks (*plugin, head, audio, 512);
        plugin->releaseResources();
        EXPECT_TRUE (allFinite (audio));
        EXPECT_GT (audio.getRMSLevel (0, 0, audio.getNumSamples()), 0.001f);
    }
}

// A block longer than the host prepared for goes to the wrapper in prepared-size pieces: the
// same output as the host giving those pieces itself.
TEST (Vst3Boundary, BlockLongerThanPreparedIsProcessedInPreparedPieces)
{
    constexpr int prepared = 64;
    auto render = [] (int blockSize)
    {
        auto audio = makeTestLoop (44100.0, 120.0, 1);
        auto plugin = loadBundle (prepared);
        if (plugin == nullptr)
            return juce::AudioBuffer<float>();
        HostedPlugin::setParameter (*plugin, "stutterTimeBpm", 13.0f);
        HostedPlugin::setParameter (*plugin, "refreshTimeBpm", 19.0f);
        SimulatedPlayHead head;
        prepareStereo (*plugin, head, prepared);
        processInBlocks (*plugin, head, audio, blockSize);
        plugin->releaseResources();
        return audio;
    };

    const auto pieces = render (prepared);
    const auto whole = render (4096);
    ASSERT_EQ (whole.getNumSamples(), pieces.getNumSamples());
    ASSERT_GT (whole.getNumSamples(), 4096);
    EXPECT_TRUE (allFinite (whole));
    EXPECT_GT (whole.getRMSLevel (0, 0, whole.getNumSamples()), 0.01f);
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < whole.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (whole.getSample (ch, i) - pieces.getSample (ch, i)));
    EXPECT_EQ (largest, 0.0f);
}

// Straight to the component's process call, as a host that dates its changes: a change in the
// middle of a long block reaches the wrapper with the piece it falls into.
TEST (Vst3Boundary, ChangeInALongBlockTakesEffectInItsPiece)
{
    constexpr int prepared = 64, length = 4096, changeAt = 2048;
    // Blocks of the given length; the change, if any, at changeAt.
    auto render = [] (int blockSize, bool change)
    {
        juce::AudioBuffer<float> output (2, length);
        auto plugin = loadBundle (prepared);
        if (plugin == nullptr)
            return output;
        SimulatedPlayHead head;
        prepareStereo (*plugin, head, prepared);
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        componentOf (*plugin)->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
        auto* gain = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (*plugin, "output"));
        if (processor == nullptr || gain == nullptr)
            return output;
        processor->release(); // the host holds it as long as the plug-in lives

        auto input = makeTestLoop (44100.0, 120.0, 1);
        output.clear();
        for (int start = 0; start < length; start += blockSize)
        {
            const bool holdsChange = change && changeAt >= start && changeAt < start + blockSize;
            OneChange quieter ((Steinberg::Vst::ParamID) gain->getParameterID().getLargeIntValue(), changeAt - start, 0.0);
            float* in[] = { input.getWritePointer (0, start), input.getWritePointer (1, start) };
            float* out[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
            Steinberg::Vst::AudioBusBuffers inputs {}, outputs {};
            inputs.numChannels = outputs.numChannels = 2;
            inputs.channelBuffers32 = in;
            outputs.channelBuffers32 = out;
            Steinberg::Vst::ProcessContext context {};
            context.state = Steinberg::Vst::ProcessContext::kPlaying | Steinberg::Vst::ProcessContext::kTempoValid;
            context.tempo = 120.0;
            context.sampleRate = 44100.0;
            context.projectTimeSamples = start;
            Steinberg::Vst::ProcessData data {};
            data.processMode = Steinberg::Vst::kRealtime;
            data.symbolicSampleSize = Steinberg::Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inputs;
            data.outputs = &outputs;
            data.inputParameterChanges = holdsChange ? &quieter : nullptr;
            data.processContext = &context;
            EXPECT_EQ (processor->process (data), Steinberg::kResultOk);
        }
        plugin->releaseResources();
        return output;
    };

    const auto unchanged = render (length, false);
    const auto pieces = render (prepared, true);
    const auto whole = render (length, true);
    EXPECT_TRUE (allFinite (whole));
    auto differ = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from, int to)
    {
        float largest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = from; i < to; ++i)
                largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return largest;
    };
    EXPECT_EQ (differ (whole, pieces, 0, length), 0.0f);
    EXPECT_EQ (differ (whole, unchanged, 0, changeAt), 0.0f);
    EXPECT_GT (differ (whole, unchanged, changeAt, length), 0.01f);
}
