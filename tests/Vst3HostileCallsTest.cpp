#include <gtest/gtest.h>
#include "render/TestLoop.h"
#include "BundleHost.h"
#include "StraightInstance.h"

// Calls a host may make that are legal in form but extreme or out of order, answered without a
// crash, an abort or undefined behaviour inside the bundle.
namespace
{
using namespace Steinberg;
using Context = Vst::ProcessContext;
constexpr auto int64Max = std::numeric_limits<int64>::max();
} // namespace

// A block longer than the one prepared for goes to the wrapper in pieces whose transport is moved
// on by hand: clocks at the end of their range stay where they are, and times that would turn
// out infinite are not moved. Run under UndefinedBehaviorSanitizer by tools/ci/asan-vst3.sh.
TEST (Vst3HostileCalls, LongBlocksWithTransportsAtTheirExtremes)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);

    Context playing {};
    playing.state = Context::kPlaying | Context::kTempoValid | Context::kProjectTimeMusicValid | Context::kBarPositionValid | Context::kTimeSigValid;
    playing.sampleRate = 44100.0;
    playing.tempo = 120.0;
    playing.timeSigNumerator = playing.timeSigDenominator = 4;
    const auto with = [&playing] (auto change) { auto c = playing; change (c); return c; };
    struct Case { const char* name; Context transport; };
    const Case cases[] = {
        { "project time 100 samples short of the end", with ([] (Context& c) { c.projectTimeSamples = int64Max - 100; }) },
        { "continuous time at the end", with ([] (Context& c) { c.state |= Context::kContTimeValid; c.continousTimeSamples = int64Max; }) },
        { "system time at the end", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.systemTime = int64Max; }) },
        { "sample rate 1e-300, system time", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.sampleRate = 1e-300; }) },
        { "the least sample rate above zero, system time", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.sampleRate = std::numeric_limits<double>::denorm_min(); }) },
        { "tempo 1e308", with ([] (Context& c) { c.tempo = 1e308; }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StraightInstance instance;
        ASSERT_TRUE (instance.ready);
        instance.processBlock (nullptr, true, 8 * StraightInstance::blockSize, &c.transport);
    }
}

// A setup for blocks of 2^28 samples or more had JUCE's wrapper throw std::bad_alloc for its
// buffers, and the host abort. It is prepared for what the plug-in affords, and a long block
// after it sounds to the bit as the same audio in blocks of 512.
TEST (Vst3HostileCalls, HugeBlockSizesAreCappedAndLongBlocksStillSoundTheSame)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    const auto input = makeTestLoop (44100.0, 120.0, 2);
    ASSERT_GT (input.getNumSamples(), 2 * 65536);
    // Repeats that start and stop within the pieces and across them.
    std::vector<std::pair<Vst::ParamID, double>> settings;
    for (auto [id, value] : { std::pair { "stutterTimeBpm", 13.0f }, { "refreshTimeBpm", 19.0f } })
    {
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (*hosted, id));
        ASSERT_NE (parameter, nullptr) << id;
        ASSERT_TRUE (HostedPlugin::setParameter (*hosted, id, value));
        settings.push_back ({ (Vst::ParamID) parameter->getParameterID().getLargeIntValue(), parameter->getValue() });
    }
    auto render = [&input, &settings] (int32 announced, int blockSize)
    {
        StraightInstance instance;
        for (auto [id, value] : settings)
            EXPECT_EQ (instance.controller->setParamNormalized (id, value), kResultOk);
        auto in = input;
        juce::AudioBuffer<float> out (2, in.getNumSamples());
        out.clear();
        if (! instance.ready)
            return out;
        instance.processor->setProcessing (false);
        EXPECT_EQ (instance.component->setActive (false), kResultOk);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announced, 44100.0 };
        EXPECT_EQ (instance.processor->setupProcessing (setup), kResultOk);
        for (auto direction : { Vst::kInput, Vst::kOutput })
            instance.component->activateBus (Vst::kAudio, direction, 0, true);
        EXPECT_EQ (instance.component->setActive (true), kResultOk);
        instance.processor->setProcessing (true);
        for (int start = 0; start < in.getNumSamples(); start += blockSize)
            EXPECT_EQ (processStraight (*instance.processor, in, out, start, std::min (blockSize, in.getNumSamples() - start), nullptr, true), kResultOk);
        return out;
    };

    const auto reference = render (512, 512);
    EXPECT_TRUE (allFinite (reference));
    EXPECT_GT (reference.getRMSLevel (0, 0, reference.getNumSamples()), 0.01f);
    auto dry = input;
    dry.addFrom (0, 0, reference, 0, 0, dry.getNumSamples(), -1.0f);
    EXPECT_GT (dry.getRMSLevel (0, 0, dry.getNumSamples()), 0.01f) << "the repeats are not heard";
    for (int32 announced : { 1 << 28, std::numeric_limits<int32>::max() })
    {
        SCOPED_TRACE (announced);
        const auto whole = render (announced, input.getNumSamples());
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < whole.getNumSamples(); ++i)
                differing += whole.getSample (ch, i) != reference.getSample (ch, i) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
