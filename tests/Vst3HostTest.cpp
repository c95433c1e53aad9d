#include <gtest/gtest.h>
#include "render/HostedPlugin.h"
#include "render/SimulatedPlayHead.h"
#include "render/TestLoop.h"
#include "HugeInputs.h"
#include "ParameterSnapshot.h"

#include "Vst3Interfaces.h"

// The built bundle, loaded through JUCE's VST3 hosting the way a DAW loads it.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle()
{
    juce::String error;
    auto instance = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), 44100.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

using Set = juce::AudioChannelSet;
juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (Vst3Host, DescribesTheEffectAndItsParameters)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    const auto desc = plugin->getPluginDescription();
    EXPECT_EQ (desc.name, "Trellion");
    EXPECT_EQ (desc.manufacturerName, "Pellomar");
    EXPECT_EQ (desc.version, "2.3.8");
    EXPECT_FALSE (desc.isInstrument);
    EXPECT_TRUE (desc.category.contains ("Fx"));

    // Ours plus the wrapper's bypass.
    EXPECT_EQ (plugin->getParameters().size(), 279);
    auto* threshold = HostedPlugin::findParameter (*plugin, "gateThreshold");
    ASSERT_NE (threshold, nullptr);
    EXPECT_NEAR (threshold->getDefaultValue(), 0.5f, 1e-4);
    EXPECT_NE (HostedPlugin::findParameter (*plugin, "limiterOutputRange"), nullptr);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

// The format's validator asks every program in every program list for a name; a host shows it.
TEST (Vst3Host, ListsOneNamedProgram)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);

    auto* component = HostedPlugin::componentOf (*plugin);
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)), Steinberg::kResultOk);
    units->release(); // the component, which the host holds, holds it too
    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    ASSERT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Default");
}

TEST (Vst3Host, BusLayouts)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->setBusesLayout (layoutOf (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin->setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
}

TEST (Vst3Host, RendersTheLoopWithTheStutterOn)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
    ASSERT_TRUE (HostedPlugin::setParameter (*plugin, "stutterTimeBpm", 13.0f));
    ASSERT_TRUE (HostedPlugin::setParameter (*plugin, "refreshTimeBpm", 19.0f));
    EXPECT_FALSE (HostedPlugin::setParameter (*plugin, "noSuchParameter", 1.0f));

    SimulatedPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (44100.0, 512);
    auto audio = makeTestLoop (44100.0, 120.0, 1);
    const auto dry = audio;
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        const int n = std::min (512, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        head.timeInSamples = start;
        plugin->processBlock (block, midi);
    }
    plugin->releaseResources();

    bool finite = true, repeated = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            finite = finite && std::isfinite (audio.getSample (ch, i));
    EXPECT_TRUE (finite);
    // Slice "1/8" (11025) repeats within the "1/2" cycle: the second eighth echoes the first.
    for (int i = 1000; i < 10000; i += 97)
        repeated = repeated && std::abs (audio.getSample (0, 11025 + i) - audio.getSample (0, i)) < 1e-6f;
    EXPECT_TRUE (repeated);
    EXPECT_GT (audio.getRMSLevel (0, 0, audio.getNumSamples()), 0.01f);
    EXPECT_NE (audio.getSample (0, 11025 + 3000), dry.getSample (0, 11025 + 3000));
}

// The same huge inputs as in-process, through the shipped bundle: what reaches the host's bus.
TEST (Vst3Host, HugeInputsLeaveOnlyFiniteSamples)
{
    for (const auto& c : HugeInputs::cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadBundle();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
        HugeInputs::applyCase (c, [&plugin] (const char* id, float value) { ASSERT_TRUE (HostedPlugin::setParameter (*plugin, id, value)) << id; });

        SimulatedPlayHead head;
        head.playing = c.playing;
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (HugeInputs::sampleRate, HugeInputs::blockSize);
        auto audio = HugeInputs::squareWave (c.amplitude);
        juce::MidiBuffer midi;
        for (int start = 0; start < HugeInputs::numSamples; start += HugeInputs::blockSize)
        {
            const int n = std::min (HugeInputs::blockSize, HugeInputs::numSamples - start);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
            head.timeInSamples = start;
            plugin->processBlock (block, midi);
        }
        plugin->releaseResources();
        EXPECT_EQ (HugeInputs::countNonFinite (audio), 0);
    }
}

// A host's NaN or infinity as a normalised value, the way JUCE's VST3 hosting sends it: to the
// edit controller's setParamNormalized and with the next block's parameter changes. Stopped,
// the wrapper's controller would pass the value on to the processor's parameter as well (an
// infinity clamped to an end of the range); playing, only the block's changes would reach it.
// The saved state keeps the values from before and names no NaN or infinity.
TEST (Vst3Host, NonFiniteParameterValuesKeepThePreviousValue)
{
    struct Parameter { const char* id; float previous; };
    const Parameter parameters[] = { { "mix", 37.5f }, { "pageNum", 3.0f }, { "stutterSync", 0.0f }, { "gateFollow", 1.0f } };
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case { float sent; bool playing; };
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), false }, { std::numeric_limits<float>::quiet_NaN(), true },
                           { infinity, false }, { infinity, true }, { -infinity, false }, { -infinity, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sent) + (c.playing ? ", playing" : ", stopped"));
        auto plugin = loadBundle();
        ASSERT_NE (plugin, nullptr);
        SimulatedPlayHead head;
        head.playing = c.playing;
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        auto processOneBlock = [&]
        {
            audio.clear();
            plugin->processBlock (audio, midi);
            head.timeInSamples += 512;
        };

        for (const auto& p : parameters)
            ASSERT_TRUE (HostedPlugin::setParameter (*plugin, p.id, p.previous));
        processOneBlock();
        for (const auto& p : parameters)
            HostedPlugin::findParameter (*plugin, p.id)->setValue (c.sent);
        processOneBlock();
        EXPECT_EQ (HugeInputs::countNonFinite (audio), 0);

        // The host's state holds the component's blob; ours is the first part of it.
        juce::MemoryBlock hostState;
        plugin->getStateInformation (hostState);
        const auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        ASSERT_NE (hostXml, nullptr);
        const auto* componentElement = hostXml->getChildByName ("IComponent");
        ASSERT_NE (componentElement, nullptr);
        juce::MemoryBlock component;
        ASSERT_TRUE (component.fromBase64Encoding (componentElement->getAllSubText()));
        EXPECT_TRUE (stateHoldsPrevious (component, parameters));
        plugin->releaseResources();
    }
}
