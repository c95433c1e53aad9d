/*
 * Checks the processor's 278 host parameters, in order, against a layout typed out by hand. That
 * layout has 11 global parameters, then for each of 24 modules a Follow choice and its own
 * parameters with Input and Output appended. Every twinned entry is followed by a matching Range
 * entry. Each parameter is compared on ID, name, parameter type, range, step, snapped default and
 * automatability. Two further tests check the ID and name registries and how values snap on
 * stepped and log ranges.
 */
#include <gtest/gtest.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "parameters/ParamIDs.h"

// The expected host layout, typed from the product's parameter table rather than derived from
// the code: globals, then per module its own parameters with [Mix] where Mix stands.
namespace
{
// word is appended to the module prefix to form the ID, and display to the name prefix. twin adds
// a Range row, and log ranges expect an interval of 0.
struct Own
{
    const char* word;
    const char* display;
    float lo, hi, step, def;
    bool twin;
    bool log = false;
};

struct ModuleRow
{
    const char* prefix;
    const char* namePrefix;
    std::vector<Own> own; // "Mix" marks where Mix and its twin stand
};

// Placed inside each module's list where Mix stands in host order.
const Own mixMark { "Mix", "Mix", 0, 100, 0.01f, 0, true };

// Module rows in host order. For example, gate's four twinned parameters plus Input and Output
// give 6 x 2 rows, plus its Follow row, for 13 in all.
const std::vector<ModuleRow> modules {
    { "gate", "Gate", { { "Threshold", "Threshold", -60, 0, 0.01f, -30, true }, mixMark, { "Attack", "Attack", 1, 100, 0.1f, 1, true }, { "Release", "Release", 10, 500, 1, 50, true } } },
    { "sidechain", "Sidechain", { { "Vol", "Volume", -60.1f, 0, 0.01f, 0, true }, mixMark, { "Shape", "Shape", 0, 6, 1, 0, false } } },
    { "fade", "Fade", { { "Vol", "Volume", -60.1f, 0, 0.01f, 0, true }, mixMark, { "Curve", "Curve", 0, 2, 1, 2, false } } },
    { "lopass", "Lopass", { { "Freq", "Frequency", 20, 18000, 0, 8000, true, true }, mixMark, { "Q", "Q", 0.1f, 18, 0.01f, 0.707f, true }, { "Slope", "Slope", 0, 4, 1, 0, false } } },
    { "hipass", "Hipass", { { "Freq", "Frequency", 20, 18000, 0, 80, true, true }, mixMark, { "Q", "Q", 0.1f, 18, 0.01f, 0.707f, true }, { "Slope", "Slope", 0, 4, 1, 0, false } } },
    { "telephone", "Telephone", { { "Peak", "Peak", 0, 100, 0.01f, 50, true }, mixMark } },
    { "saturation", "Saturation", { { "Drive", "Drive", 0, 100, 0.01f, 0, true }, { "Warmth", "Warmth", 0, 100, 0.01f, 50, true }, mixMark } },
    { "distortion", "Distortion", { { "Drive", "Drive", 0, 100, 0.01f, 0, true }, { "Tone", "Tone", 0, 100, 0.01f, 50, true }, mixMark } },
    { "exciter", "Exciter", { { "Freq", "Frequency", 1000, 20000, 0, 5000, true, true }, mixMark, { "Amt", "Amount", 0, 100, 0.01f, 50, true } } },
    { "bitcrusher", "Bitcrusher", { { "Bit", "Bit", 1, 16, 1, 16, true }, mixMark } },
    { "lofi", "Lofi", { { "Degrade", "Degrade", 0, 100, 0.01f, 0, true }, mixMark } },
    { "vinyl", "Vinyl", { { "Age", "Age", 0, 100, 0.01f, 50, true }, mixMark } },
    { "vibrato", "Vibrato", { { "Rate", "Rate", 0.1f, 10, 0.01f, 1, true }, mixMark, { "Depth", "Depth", 0, 100, 0.01f, 50, true } } },
    { "tremolo", "Tremolo", { { "Speed", "Speed", 0.1f, 20, 0.01f, 4, true }, mixMark, { "Depth", "Depth", 0, 100, 0.01f, 50, true } } },
    { "tapesim", "Tapesim", { { "Wow", "Wow", 0, 100, 0.01f, 25, true }, mixMark, { "Flutter", "Flutter", 0, 100, 0.01f, 25, true } } },
    { "chorus", "Chorus", { { "Depth", "Depth", 0, 100, 0.01f, 30, true }, mixMark, { "Rate", "Rate", 0.1f, 5, 0.01f, 0.6f, true } } },
    { "flanger", "Flanger", { { "Depth", "Depth", 0, 100, 0.01f, 25, true }, mixMark, { "Rate", "Rate", 0.1f, 10, 0.01f, 1, true }, { "Feedback", "Feedback", -0.95f, 0.95f, 0.01f, 0, true } } },
    { "phaser", "Phaser", { { "Depth", "Depth", 0, 100, 0.01f, 25, true }, mixMark, { "Rate", "Rate", 0.1f, 10, 0.01f, 1, true }, { "Order", "Order", 0, 5, 1, 2, false } } },
    { "deesser", "Deesser", { { "Freq", "Frequency", 1000, 10000, 0, 5000, true, true }, mixMark, { "Threshold", "Threshold", -50, 0, 0.01f, -20, true } } },
    { "delay", "Delay", { { "Time", "Time", 10, 2000, 1, 250, true }, mixMark, { "Feedback", "Feedback", 0, 0.95f, 0.01f, 0.3f, true }, { "PingPong", "Ping Pong", 0, 1, 1, 0, false }, { "PingPongDirection", "Ping Pong Direction", 0, 1, 1, 0, false } } },
    { "reverb", "Reverb", { { "Tail", "Tail", 0.1f, 20, 0.01f, 2, true }, mixMark, { "PreDelay", "Pre-Delay", 0, 250, 1, 0, true }, { "Diffuse", "Diffuse", 0, 100, 0.01f, 70, true } } },
    { "spread", "Spread", { { "Width", "Width", 0, 100, 0.01f, 100, true }, mixMark } },
    { "compressor", "Compressor", { { "Threshold", "Threshold", -60, 0, 0.01f, -12, true }, mixMark, { "Ratio", "Ratio", 1, 20, 0.1f, 4, true }, { "Attack", "Attack", 0.1f, 100, 0.1f, 1, true }, { "Release", "Release", 1, 1000, 1, 100, true } } },
    { "limiter", "Limiter", { { "Threshold", "Threshold", -24, 0, 0.01f, -3, true }, mixMark, { "Release", "Release", 1, 100, 1, 10, true } } },
};

struct Expected
{
    juce::String id, name;
    // Chooses which parameter class the layout test casts to.
    char kind; // i int, b bool, c choice, f float
    float lo, hi, step, def;
    bool log;
};

std::vector<Expected> expectedLayout()
{
    std::vector<Expected> rows {
        { "currentPresetIndex", "Current Preset Index", 'i', -1, 1000, 1, -1, false },
        { "pageNum", "Page Num", 'i', 1, 8, 1, 1, false },
        { "input", "Input", 'f', -24, 24, 0.01f, 0, false },
        { "mix", "Mix", 'f', 0, 100, 0.01f, 100, false },
        { "output", "Output", 'f', -24, 24, 0.01f, 0, false },
        { "stutterSync", "Stutter Sync", 'b', 0, 1, 1, 1, false },
        { "stutterTimeFree", "Stutter Time Free", 'f', 5, 10000, 1, 375, false },
        { "stutterTimeBpm", "Stutter Time BPM", 'f', 0, 22, 1, 14, false },
        { "refreshSync", "Refresh Sync", 'b', 0, 1, 1, 1, false },
        { "refreshTimeFree", "Refresh Time Free", 'f', 5, 10000, 1, 500, false },
        { "refreshTimeBpm", "Refresh Time BPM", 'f', 0, 22, 1, 16, false },
    };
    const Own inputRow { "Input", "Input", -24, 24, 0.01f, 0, true };
    const Own outputRow { "Output", "Output", -24, 24, 0.01f, 0, true };

    for (const auto& m : modules)
    {
        // Every module starts with a Follow choice from 0 to 2, default 0.
        rows.push_back ({ juce::String (m.prefix) + "Follow", juce::String (m.namePrefix) + " Follow", 'c', 0, 2, 1, 0, false });
        // Copied so that Input and Output follow the module's own parameters without changing the
        // shared table.
        auto own = m.own;
        own.push_back (inputRow);
        own.push_back (outputRow);
        for (const auto& o : own)
        {
            // For example, "gate" + "Threshold" gives gateThreshold, named "Gate Threshold", and
            // its twin gateThresholdRange, named "Gate Threshold Range".
            const juce::String id = juce::String (m.prefix) + o.word;
            const juce::String name = juce::String (m.namePrefix) + " " + o.display;
            rows.push_back ({ id, name, 'f', o.lo, o.hi, o.step, o.def, o.log });
            if (o.twin)
                rows.push_back ({ id + "Range", name + " Range", 'f', o.lo, o.hi, o.step, o.def, o.log });
        }
    }
    return rows;
}
} // namespace

TEST (ParameterLayout, MatchesTheProductTableInHostOrder)
{
    PLTrellionAudioProcessor processor;
    const auto expected = expectedLayout();
    const auto& params = processor.getParameters();
    // Both counts are checked before the loop so that indexing params by position stays in range.
    ASSERT_EQ (expected.size(), 278u);
    ASSERT_EQ (params.size(), 278);

    std::set<juce::String> ids;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        // A parameter that is not ranged stops the test here, before any of its range is read.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (e.id.toStdString());
        EXPECT_EQ (p->getParameterID(), e.id);
        // Allows 100 characters so that no expected name is cut short.
        EXPECT_EQ (p->getName (100), e.name);
        ids.insert (p->getParameterID());

        switch (e.kind)
        {
            case 'i': EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr); break;
            case 'b': EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr); break;
            case 'c':
            {
                auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (c, nullptr);
                // Every Follow parameter offers the same three choices in this order.
                EXPECT_EQ (c->choices, juce::StringArray ({ "Stutter", "Refresh", "Inactive" }));
                break;
            }
            default: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr); break;
        }

        const auto& range = p->getNormalisableRange();
        EXPECT_NEAR (range.start, e.lo, 1e-4);
        EXPECT_NEAR (range.end, e.hi, 1e-3);
        if (e.kind == 'f')
        {
            // Log ranges expect an interval of 0 whatever step the table gives.
            EXPECT_NEAR (range.interval, e.log ? 0.0f : e.step, 1e-6);
        }
        // The framework snaps a default to the parameter's step ("lopassQ" 0.707 reads as 0.71).
        const float snapped = (e.kind == 'f' && ! e.log) ? e.lo + std::round ((e.def - e.lo) / e.step) * e.step : e.def;
        // The tolerance grows with the default's size: 8000 allows 0.8001, and 0 allows 1e-4.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), snapped, std::abs (e.def) * 1e-4 + 1e-4);
        EXPECT_TRUE (p->isAutomatable());
    }
    // A set of 278 IDs confirms no ID repeats.
    EXPECT_EQ (ids.size(), 278u);
}

TEST (ParameterLayout, RegistryPairsFollowTheLayout)
{
    PLTrellionAudioProcessor processor;
    const auto& params = processor.getParameters();
    EXPECT_EQ (ParamIDs::gateThreshold, "gateThreshold");
    EXPECT_EQ (ParamNames::reverbPreDelayRange, "Reverb Pre-Delay Range");
    EXPECT_EQ (ParamNames::stutterTimeBpm, "Stutter Time BPM");
    EXPECT_EQ (ParamNames::delayPingPongDirection, "Delay Ping Pong Direction");
    // The last parameter is limiterOutputRange, because Input and Output with their twins close
    // each module and the limiter is the last module.
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params.getLast())->getParameterID(), "limiterOutputRange");
}

TEST (ParameterLayout, SnappingAndLogRanges)
{
    PLTrellionAudioProcessor processor;
    auto* stutterFree = processor.parameters.getParameter ("stutterTimeFree");
    // stutterTimeFree has a step of 1, so 374.6 snaps to 375.
    EXPECT_FLOAT_EQ (stutterFree->convertFrom0to1 (stutterFree->convertTo0to1 (374.6f)), 375.0f);
    auto* attack = processor.parameters.getParameter ("gateAttack");
    // gateAttack has a step of 0.1, so 1.04 snaps to 1.0.
    EXPECT_NEAR (attack->convertFrom0to1 (attack->convertTo0to1 (1.04f)), 1.0f, 1e-5);

    auto* lopass = processor.parameters.getParameter ("lopassFreq");
    // A log range's midpoint is the geometric mean of its ends: sqrt (20 x 18000) = 600 Hz.
    EXPECT_NEAR (lopass->convertFrom0to1 (0.5f), 600.0f, 0.05f);
    // On a log range, 8000 Hz normalises to ln (8000 / 20) / ln (18000 / 20) = ln 400 / ln 900,
    // about 0.8808. hipass's 80 Hz gives ln 4 / ln 900, about 0.2038.
    EXPECT_NEAR (lopass->getDefaultValue(), 0.8808f, 1e-4);
    EXPECT_NEAR (processor.parameters.getParameter ("hipassFreq")->getDefaultValue(), 0.2038f, 1e-4);
    auto* exciter = processor.parameters.getParameter ("exciterFreq");
    // The midpoint is sqrt (1000 x 20000), about 4472 Hz.
    EXPECT_NEAR (exciter->convertFrom0to1 (0.5f), std::sqrt (1000.0f * 20000.0f), 0.5f);
    // No snapping on a log range.
    EXPECT_NEAR (lopass->convertFrom0to1 (lopass->convertTo0to1 (1234.5f)), 1234.5f, 0.05f);
}
