/*
 * Tests the value text of the editor's controls: two-decimal formatting, unit changes and the
 * minus-infinity rule when a value is shown, and how typed text is read back into a value in the
 * control's unit.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "editor/ValueText.h"

using M = ValueText::MinusInfinity;

TEST (ValueText, TwoDecimals)
{
    // Values that round to zero print without a minus sign.
    const std::pair<float, const char*> cases[] { { 0.004f, "0.00" }, { -0.004f, "0.00" }, { 0.0f, "0.00" },
                                                  { -12.5f, "-12.50" }, { 100.0f, "100.00" }, { 0.006f, "0.01" },
                                                  { 2.345f, "2.35" } };
    for (auto [v, text] : cases)
        EXPECT_EQ (ValueText::formatTwoDecimals (v), juce::String (text)) << v;
}

TEST (ValueText, UnitsAndSwitches)
{
    struct Case
    {
        double value;
        const char* suffix;
        M rule;
        const char* text;
    };
    // Hz and ms at 1000 or more become kHz and s. The minus-infinity rule acts at -60 on dB only:
    // below shows -inf strictly under -60, atOrBelow also at -60, and never not at all. On a %
    // control, -80 stays a number.
    const Case cases[] {
        { 0.0, " dB", M::below, "0.00 dB" },        { -24.0, " dB", M::below, "-24.00 dB" },
        { 100.0, " %", M::never, "100.00 %" },      { 8000.0, " Hz", M::below, "8.00 kHz" },
        { 999.0, " Hz", M::below, "999.00 Hz" },    { 1000.0, " Hz", M::below, "1.00 kHz" },
        { 250.0, " ms", M::below, "250.00 ms" },    { 2000.0, " ms", M::below, "2.00 s" },
        { 2.0, " s", M::below, "2.00 s" },          { 16.0, "", M::below, "16.00" },
        { -60.0, " dB", M::atOrBelow, "-inf dB" },  { -60.0, " dB", M::below, "-60.00 dB" },
        { -59.99, " dB", M::atOrBelow, "-59.99 dB" }, { -59.99, " dB", M::below, "-59.99 dB" },
        { -60.1, " dB", M::atOrBelow, "-inf dB" },  { -60.1, " dB", M::below, "-inf dB" },
        { -60.1, " dB", M::never, "-60.10 dB" },    { 1500.0, " ms", M::atOrBelow, "1.50 s" },
        { 2500.0, " Hz", M::atOrBelow, "2.50 kHz" }, { -80.0, " %", M::atOrBelow, "-80.00 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ValueText::format (c.value, c.suffix, c.rule), juce::String (c.text)) << c.value << c.suffix;
}

TEST (ValueText, TypedEntry)
{
    struct Case
    {
        const char* text;
        const char* suffix;
        double value;
    };
    // Typed units are matched regardless of case and converted to the control's unit, so 1.5 s on
    // a ms control is 1500. On a dB control, -inf reads as -60.1, under the -60 threshold of
    // either rule. Text with no number reads as 0.
    const Case cases[] {
        { "2 kHz", " Hz", 2000.0 },     { "2khz", " Hz", 2000.0 },     { "1.5 s", " ms", 1500.0 },
        { "2.00 s", " s", 2.0 },        { "250 ms", " ms", 250.0 },    { "-inf", " dB", -60.1 },
        { "-INF DB", " dB", -60.1 },    { "  -inf  ", " dB", -60.1 },  { "50 %", " %", 50.0 },
        { "hello", " %", 0.0 },         { "-12.5 dB", " dB", -12.5 },  { "16", "", 16.0 },
        { "3 Hz", " Hz", 3.0 },         { "1.5 S", " ms", 1500.0 },
    };
    for (const auto& c : cases)
    {
        const auto v = ValueText::parseTyped (c.text, c.suffix);
        ASSERT_TRUE (v.has_value()) << c.text;
        EXPECT_NEAR (*v, c.value, 1e-9) << c.text;
    }

    // "-inf" on a control that is not in dB reads as minus infinity, which the slider limits.
    const auto minusInf = ValueText::parseTyped ("-inf", " %");
    ASSERT_TRUE (minusInf.has_value());
    EXPECT_TRUE (std::isinf (*minusInf) && *minusInf < 0.0);
}

TEST (ValueText, NotANumberChangesNothing)
{
    // Any spelling of NaN gives no value, so the control keeps what it had.
    for (auto* text : { "nan", "NaN", "-nan", " nan %" })
        EXPECT_FALSE (ValueText::parseTyped (text, " %").has_value()) << text;
}
