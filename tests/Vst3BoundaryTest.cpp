#include <gtest/gtest.h>
#include "render/TestLoop.h"
#include "ParameterSnapshot.h"
#include "BundleHost.h"
#include "HostChanges.h"
#include "StraightInstance.h"

// What a host or a project file hands the built bundle that JUCE's VST3 wrapper alone would read
// or write out of bounds: a damaged state, a block longer than the one prepared for.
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
        auto* component = HostedPlugin::componentOf (*plugin);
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
        HostedPlugin::componentOf (*plugin)->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
        auto* gain = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (*plugin, "output"));
        if (processor == nullptr || gain == nullptr)
            return output;
        processor->release(); // the host holds it as long as the plug-in lives

        auto input = makeTestLoop (44100.0, 120.0, 1);
        output.clear();
        for (int start = 0; start < length; start += blockSize)
        {
            const bool holdsChange = change && changeAt >= start && changeAt < start + blockSize;
            HostChanges quieter ({ { (Steinberg::Vst::ParamID) gain->getParameterID().getLargeIntValue(), { { changeAt - start, 0.0 } } } });
            EXPECT_EQ (processStraight (*processor, input, output, start, blockSize, holdsChange ? &quieter : nullptr, true), Steinberg::kResultOk);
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


// A host's NaN or infinity as a normalised value, to the edit controller's setParamNormalized or
// as a point of a block's parameter changes, stopped or playing: the parameter keeps the value it
// had before (in a block: the point before it), in the saved state and in the controller, which
// tells the host what it holds and shows; and the controller sends the host no non-finite edit.
TEST (Vst3Boundary, NonFiniteNormalisedValuesLeaveTheParameterAsItWas)
{
    auto hosted = loadBundle (StraightInstance::blockSize); // loads the module; its parameters name the IDs
    ASSERT_NE (hosted, nullptr);
    struct Parameter { const char* id; float previous; Steinberg::Vst::ParamID vstId = 0; double normalised = 0.0, initial = 0.0; };
    Parameter parameters[] = { { "mix", 37.5f }, { "pageNum", 3.0f }, { "stutterSync", 0.0f }, { "gateFollow", 1.0f }, { "output", -6.0f } };
    for (auto& p : parameters)
    {
        auto* hostedParameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (*hosted, p.id));
        ASSERT_NE (hostedParameter, nullptr) << p.id;
        p.vstId = (Steinberg::Vst::ParamID) hostedParameter->getParameterID().getLargeIntValue();
        p.initial = hostedParameter->getValue();
        ASSERT_TRUE (HostedPlugin::setParameter (*hosted, p.id, p.previous)) << p.id;
        p.normalised = hostedParameter->getValue();
        ASSERT_NE (p.normalised, p.initial) << p.id;
    }

    constexpr double infinity = std::numeric_limits<double>::infinity();
    // A long block is four times as long as the one prepared for: the guard cuts it into pieces.
    enum class Route { controller, block, longBlock };
    struct Case { double sent; Route route; bool playing; };
    std::vector<Case> cases;
    for (double sent : { std::numeric_limits<double>::quiet_NaN(), infinity, -infinity })
        for (auto route : { Route::controller, Route::block, Route::longBlock })
            for (bool playing : { false, true })
                cases.push_back ({ sent, route, playing });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sent) + (c.route == Route::controller ? " to setParamNormalized" : c.route == Route::block ? " in a block" : " in a long block") + (c.playing ? ", playing" : ", stopped"));
        StraightInstance instance;
        ASSERT_TRUE (instance.ready);
        instance.processBlock (nullptr, c.playing);

        // To the controller: the previous value as a host sets it, to the controller and with a
        // block, then the non-finite one. In a block: the previous value, then the non-finite one
        // later in the same block; the controller hears nothing.
        std::vector<HostChanges::Queue> queues;
        for (const auto& p : parameters)
        {
            if (c.route != Route::controller)
            {
                const int piece = c.route == Route::longBlock ? 3 * StraightInstance::blockSize : 0; // the last piece
                queues.push_back ({ p.vstId, { { piece + 10, p.normalised }, { piece + 100, c.sent } } });
                continue;
            }
            queues.push_back ({ p.vstId, { { 0, p.normalised } } });
            EXPECT_EQ (instance.controller->setParamNormalized (p.vstId, p.normalised), Steinberg::kResultOk) << p.id;
        }
        HostChanges changes (queues);
        instance.processBlock (&changes, c.playing, (c.route == Route::longBlock ? 4 : 1) * StraightInstance::blockSize);
        if (c.route == Route::controller)
        {
            for (const auto& p : parameters)
                EXPECT_NE (instance.controller->setParamNormalized (p.vstId, c.sent), Steinberg::kResultOk) << p.id;
        }
        instance.processBlock (nullptr, c.playing);

        const auto state = instance.componentState();
        EXPECT_TRUE (stateHoldsPrevious (state, parameters));
        for (const auto& p : parameters)
        {
            const auto held = instance.controller->getParamNormalized (p.vstId);
            EXPECT_NEAR (held, c.route == Route::controller ? p.normalised : p.initial, 1e-6) << p.id;
            Steinberg::Vst::String128 text {};
            ASSERT_EQ (instance.controller->getParamStringByValue (p.vstId, held, text), Steinberg::kResultOk) << p.id;
            const auto shown = juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
            EXPECT_FALSE (shown.containsIgnoreCase ("nan") || shown.containsIgnoreCase ("inf")) << p.id << ": " << shown;
        }
        EXPECT_EQ (instance.edits.nonFiniteEdits, 0);
    }
}
