#include <gtest/gtest.h>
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

