/*
 * Tests how a keyword table turns a free-text description into "id=value" preset text, and how
 * that text is applied to a processor's parameters. PresetTextGenerator normalises the description
 * and scores the rules whose keywords it contains. It then spends draws from a pluggable draw
 * source to keep or drop each setting and to pick values, and writes the kept settings as sorted
 * lines. PresetTextApplier parses such lines, sets the matching parameters and returns a summary
 * or a fixed message. Scripted draws make the text exact, a cancellation flag stops work partway,
 * and a last test applies text from a worker thread while another thread processes audio.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "ScriptedDraws.h"
#include "TestHelpers.h"
#include "aigen/PresetTextApplier.h"
#include "aigen/PresetTextGenerator.h"
#include "aigen/MersenneDrawSource.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
// Wraps a generator fed by scripted draws. scripted points at the source after ownership passes to
// the generator, so tests can read its used count.
struct Generator
{
    explicit Generator (std::vector<float> draws = {})
    {
        auto source = std::make_unique<ScriptedDraws> (std::move (draws));
        scripted = source.get();
        generator.setDrawSource (std::move (source));
    }

    // Rule positions (from 1) and scores, in visiting order.
    std::vector<std::pair<int, float>> matches (const juce::String& description) const
    {
        std::vector<std::pair<int, float>> out;
        for (const auto& m : generator.scoreRules (PresetTextGenerator::normaliseDescription (description)))
            out.emplace_back ((int) (m.rule - generator.getRules().data()) + 1, m.score);
        return out;
    }

    PresetTextGenerator generator;
    ScriptedDraws* scripted = nullptr;
};

// Drops the scores, leaving only rule positions in visiting order.
std::vector<int> positions (const std::vector<std::pair<int, float>>& matches)
{
    std::vector<int> out;
    for (auto& m : matches)
        out.push_back (m.first);
    return out;
}
} // namespace

TEST (PresetTextGenerator, Normalisation)
{
    // The punctuation , . ; : ? ! becomes a single space, runs of spaces collapse and ends are
    // trimmed. Hyphens, apostrophes, digits, newlines and tabs stay as they are.
    const std::pair<const char*, const char*> cases[] {
        { "Cold, GOLD!", "cold gold" },
        { "ping,pong", "ping pong" },
        { "  a..b;;c::d??e!!  ", "a b c d e" },
        { "lo-fi  it's   9", "lo-fi it's 9" },
        { "ping\npong", "ping\npong" },   // line breaks stay
        { "tab\there", "tab\there" },
        { "", "" },
    };
    for (auto [in, out] : cases)
        EXPECT_EQ (PresetTextGenerator::normaliseDescription (in), out) << in;
}

TEST (PresetTextGenerator, MatchesScoresAndVisitingOrder)
{
    Generator g;
    {
        // Both "cold" and "gold" contain "old", and the expected score shows that it counts once.
        const auto m = g.matches ("Cold, GOLD!");
        ASSERT_GE (m.size(), 2u);
        EXPECT_EQ (m[0].first, 201);
        EXPECT_FLOAT_EQ (m[0].second, 1.8f); // "old" twice still counts once
        EXPECT_EQ (m[1].first, 139);
        EXPECT_FLOAT_EQ (m[1].second, 1.6f);
    }
    {
        // "air" and "airy" both inside "hairy": n = 2 gives 1.5 x 2 x 1.3.
        const auto m = g.matches ("hairy");
        EXPECT_EQ (m.size(), 8u);
        EXPECT_EQ (m[0].first, 112);
        EXPECT_FLOAT_EQ (m[0].second, 3.9f);
        const auto p = positions (m);
        for (int rule : { 58, 64, 95, 141, 203, 236, 277 })
            EXPECT_NE (std::find (p.begin(), p.end(), rule), p.end()) << rule;
    }
    {
        // Matches come best first: rule 1 scores 2.5 and rule 3 scores 2.0.
        const auto m = g.matches ("ultra fast");
        ASSERT_EQ (m.size(), 2u);
        EXPECT_EQ (positions (m), (std::vector<int> { 1, 3 }));
        EXPECT_FLOAT_EQ (m[0].second, 2.5f);
        EXPECT_FLOAT_EQ (m[1].second, 2.0f);
    }
    {
        // "trap" and "rap" both hit rule 159.
        const auto m = g.matches ("trap");
        ASSERT_EQ (m.size(), 1u);
        EXPECT_EQ (m[0].first, 159);
        // Two keywords hit one rule, which gives 2 x 2 x 1.3 = 5.2, the same form as the 1.5 x 2 x
        // 1.3 above.
        EXPECT_FLOAT_EQ (m[0].second, 2.0f * 2.0f * 1.3f);
    }
    // Equal scores keep table order: the four rules of weight 1.3 come in their positions.
    EXPECT_EQ (positions (g.matches ("smooth")), (std::vector<int> { 205, 206, 211, 275, 18, 96, 125, 267 }));
    // The comma becomes a space, so "ping pong" matches rule 74. The newline kept by normalisation
    // matches nothing, and neither does "lofi" without its hyphen.
    EXPECT_EQ (positions (g.matches ("ping,pong")), (std::vector<int> { 74 }));
    EXPECT_TRUE (g.matches ("ping\npong").empty());
    EXPECT_TRUE (g.matches ("lofi").empty());
    EXPECT_EQ (positions (g.matches ("lo-fi")), (std::vector<int> { 65, 98 }));
    EXPECT_TRUE (g.matches ("zzz qqq").empty());
}

TEST (PresetTextGenerator, ScriptedDrawsGiveExactText)
{
    {
        // Rule 14 alone; its settings on 9, 12 and 15 win, so both means are 12.
        Generator g ({ 0.5f, 0.5f, 0.9f, 0.9f, 0.9f, 0.0f, 0.0f, 0.5f, 0.9f, 0.3f, 0.3f, 0.99f });
        EXPECT_EQ (positions (g.matches ("triplet")), (std::vector<int> { 14 }));
        // Values print with two decimals, one line per id, each ending in a newline.
        EXPECT_EQ (g.generator.generatePresetText ("triplet"), "refreshSync=1.00\nstutterSync=1.00\nstutterTimeBpm=12.00\n");
        EXPECT_EQ (g.scripted->used, 12u); // nine keep-or-drop draws, three value draws
    }
    {
        // Rules 1 and 3 both keep everything: 1 to 10 and 31 to 62 merge to 16 to 36.
        Generator h ({ 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f });
        EXPECT_EQ (h.generator.generatePresetText ("ultra fast"),
                   "refreshTimeBpm=6.50\nrefreshTimeFree=85.00\nstutterTimeBpm=3.75\nstutterTimeFree=26.00\n");
    }
    {
        // Code-point order: capitals inside an ID sort before small letters.
        Generator g (std::vector<float> (64, 0.0f));
        const auto text = g.generator.generatePresetText ("nuclear");
        EXPECT_TRUE (text.contains ("bitcrusherBit=1.00\nbitcrusherMix=60.00\n")) << text;
        auto lines = juce::StringArray::fromLines (text.trim());
        auto sorted = lines;
        // false means a case-sensitive sort, so the check only holds if lines are ordered by code
        // point.
        sorted.sort (false);
        EXPECT_EQ (lines, sorted);
    }
    {
        // No keyword: no draw at all.
        Generator g;
        EXPECT_EQ (g.generator.generatePresetText ("zzz"), "");
        // With no rule matched, the source is never touched, so a later generation sees the same
        // draws.
        EXPECT_EQ (g.scripted->used, 0u);
    }
}

TEST (PresetTextGenerator, EverySettingLosingGivesEmptyText)
{
    // 0.999 is meant to beat every keep chance below it. The loop picks the last rule whose
    // settings are all below 0.999, so each setting is dropped.
    Generator g (std::vector<float> (16, 0.999f));
    const KeywordRule* uncertain = nullptr;
    for (const auto& rule : g.generator.getRules())
        if (std::all_of (rule.settings.begin(), rule.settings.end(), [] (auto& s) { return s.probability < 0.999f; }))
            uncertain = &rule;
    ASSERT_NE (uncertain, nullptr);
    EXPECT_EQ (g.generator.generateSettingsText ({ uncertain }), "");
    // Exactly one draw per setting: keep-or-drop draws only, with no value draws for dropped
    // settings.
    EXPECT_EQ (g.scripted->used, uncertain->settings.size());
}

TEST (PresetTextGenerator, CalledOffItTakesNoDrawAndReturnsNothing)
{
    Generator g ({ 0.0f, 0.0f, 0.5f, 0.375f });
    std::atomic<bool> cancelled { true };
    // With the flag already set, both scoring and generation return empty before any draw.
    EXPECT_TRUE (g.generator.scoreRules ("wide", cancelled).empty());
    EXPECT_EQ (g.generator.generatePresetText ("wide", cancelled), "");
    EXPECT_EQ (g.scripted->used, 0u);

    // Called off from another thread in the middle of a long search (a description of 200,000
    // characters takes seconds to search through whole).
    cancelled = false;
    juce::String text;
    // 40,000 repeats of "wide " make 200,000 characters. Setting the flag after 20 ms must stop
    // the search midway, still with no draw taken.
    std::thread worker ([&] { text = g.generator.generatePresetText (juce::String::repeatedString ("wide ", 40000), cancelled); });
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    cancelled = true;
    worker.join();
    EXPECT_EQ (text, "");
    EXPECT_EQ (g.scripted->used, 0u);

    cancelled = false;
    // Once cleared, the same generator yields the text the four scripted draws give for "wide".
    // This shows the cancelled runs used none of them.
    EXPECT_EQ (g.generator.generatePresetText ("wide", cancelled), "spreadMix=60.00\nspreadWidth=150.00\n");
}

TEST (PresetTextGenerator, SeededEngineRepeatsAndStaysBelowOne)
{
    // Equal seeds must give equal sequences, each value in [0, 1).
    MersenneDrawSource a (1234u), b (1234u);
    for (int i = 0; i < 10000; ++i)
    {
        const auto x = a.next();
        ASSERT_EQ (x, b.next());
        ASSERT_GE (x, 0.0f);
        ASSERT_LT (x, 1.0f);
    }
    // Two generators seeded alike produce the same text, and this description matches at least one
    // rule.
    PresetTextGenerator first (std::make_unique<MersenneDrawSource> (7u)), second (std::make_unique<MersenneDrawSource> (7u));
    EXPECT_EQ (first.generatePresetText ("dark ambient lush reverb"), second.generatePresetText ("dark ambient lush reverb"));
    EXPECT_NE (first.generatePresetText ("dark ambient lush reverb"), "");
}

TEST (PresetTextApplier, AppliesClampsAndSummarises)
{
    PLTrellionAudioProcessor processor;
    PresetTextApplier applier (processor.parameters);
    // Converts the parameter's normalised value back to its own range, for comparing with the
    // numbers in the text.
    const auto value = [&] (const char* id) {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };

    // Rule 91 alone: a drawn width of 150 is limited to 100, while the summary shows 150.
    PresetTextGenerator generator (std::make_unique<ScriptedDraws> (std::vector<float> { 0, 0, 0.5f, 0.375f }));
    const auto text = generator.generatePresetText ("wide");
    EXPECT_EQ (text, "spreadMix=60.00\nspreadWidth=150.00\n");
    // The summary reports the values as written. The parameter is limited to its range, so 150 is
    // stored as 100.
    EXPECT_EQ (applier.applyGeneratedText (text), "2 parameters applied:\nspreadMix = 60.00\nspreadWidth = 150.00\n");
    EXPECT_FLOAT_EQ (value ("spreadWidth"), 100.0f);
    EXPECT_NEAR (value ("spreadMix"), 60.0f, 0.01f);

    // Spaces, CRLF and spaces around '=' are accepted, and unknown ids and lines without '=' are
    // ignored. Known-id lines count toward the summary. No known id gives nothingValid, no '='
    // line gives nothingRecognised, and "812.5abc" is read as 812.5.
    const struct { const char* text; const char* summary; } cases[] {
        // The interval of 1 snaps 12.37 to 12; the summary keeps 12.37.
        { "stutterTimeBpm=12.37", "1 parameters applied:\nstutterTimeBpm = 12.37\n" },
        { "  bogus=3\r\nlopassMix = 55\nnoise line\n", "1 parameters applied:\nlopassMix = 55.00\n" },
        { "bogus=3\nother=1", PresetTextApplier::nothingValid },
        { "", PresetTextApplier::nothingRecognised },
        { "no equals here\n", PresetTextApplier::nothingRecognised },
        { "lopassFreq=812.5abc", "1 parameters applied:\nlopassFreq = 812.50\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (applier.applyGeneratedText (c.text), c.summary) << c.text;
    EXPECT_FLOAT_EQ (value ("stutterTimeBpm"), 12.0f);
    EXPECT_NEAR (value ("lopassMix"), 55.0f, 0.01f);
    EXPECT_NEAR (value ("lopassFreq"), 812.5f, 0.5f);
}

TEST (PresetTextApplier, RefusesNonFiniteValues)
{
    PLTrellionAudioProcessor processor;
    PresetTextApplier applier (processor.parameters);
    const auto value = [&] (const char* id) {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };
    // A known starting point, so each refused line below can be shown to leave mix and lopassFreq
    // alone.
    ASSERT_EQ (applier.applyGeneratedText ("mix=40\nlopassFreq=900"), "2 parameters applied:\nmix = 40.00\nlopassFreq = 900.00\n");

    // NaN and infinities are refused in any spelling, and so is 1e39, beyond the largest float. A
    // valid line next to a refused one is still applied.
    const struct { const char* text; const char* summary; } cases[] {
        { "mix=nan", PresetTextApplier::nothingValid },
        { "mix=inf\nlopassFreq=-inf", PresetTextApplier::nothingValid },
        { "mix=NaN\nlopassFreq=-Infinity\nmix=1e39", PresetTextApplier::nothingValid },
        { "mix=nan\nlopassMix=55", "1 parameters applied:\nlopassMix = 55.00\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (applier.applyGeneratedText (c.text), c.summary) << c.text;
    EXPECT_NEAR (value ("mix"), 40.0f, 0.01f);
    EXPECT_NEAR (value ("lopassFreq"), 900.0f, 0.5f);
}

TEST (PresetTextApplier, ExtractsOnlyLinesWithEquals)
{
    // Keeps only lines containing '=', trimmed and joined with \n, with no trailing break. A lone
    // \r also ends a line, so "b" is dropped.
    EXPECT_EQ (PresetTextApplier::extractParameterLines ("\n a=1 \r\nb\r c = 2\n\n"), "a=1\nc = 2");
    EXPECT_EQ (PresetTextApplier::extractParameterLines ("nothing"), "");
}

// A generation applies its settings from its own thread while the audio thread processes: the
// hand-over only stores values. Run under ThreadSanitizer by the CI's sanitizer step.
TEST (PresetTextApplier, AppliesFromAWorkerWhileAudioRuns)
{
    // A processor prepared for 48 kHz and 256-sample blocks, with a play head the audio loop
    // advances by hand.
    TestHelpers::PreparedProcessor p (48000.0, 256);
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            // A single impulse at the start of each block gives the processing chain signal to
            // work on.
            buffer.setSample (0, 0, 1.0f);
            p.processor.processBlock (buffer, midi);
            p.playHead.timeInSamples += 256;
        }
    });

    juce::StringArray summaries;
    // summaries is only touched by this thread until it is joined, and the main thread reads it
    // after that.
    std::thread worker ([&] {
        PresetTextGenerator generator (std::make_unique<MersenneDrawSource> (99u));
        PresetTextApplier applier (p.processor.parameters);
        for (const char* description : { "dark dusty tape echo, slow and wide", "nuclear glitch", "triplet swing house",
                                         "velvet cathedral", "chainsaw dubstep riddim", "granular crystal" })
            summaries.add (applier.applyGeneratedText (generator.generatePresetText (description)));
    });
    // The worker is joined before the audio loop is told to stop, so processing runs through every
    // apply.
    worker.join();
    stop = true;
    audio.join();

    for (const auto& s : summaries)
        EXPECT_TRUE (s.contains (" parameters applied:\n")) << s;
}
