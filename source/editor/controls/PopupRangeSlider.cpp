#include "PopupRangeSlider.h"
#include <vector>
#include "../ValueText.h"

namespace
{
// How a popup read-out shows a value. The rules are tried in order; the first whose parts match
// the parameter ID (whole, or anywhere in it) decides.
enum class Unit
{
    none,
    onOff,
    decibels,
    seconds,
    hertz,
    milliseconds,
    percent
};

struct UnitRule
{
    bool wholeId;
    std::vector<const char*> parts;
    Unit unit;
};

const std::vector<UnitRule>& unitRules()
{
    static const std::vector<UnitRule> rules {
        { true, { "delayFeedback", "delayFeedbackRange" }, Unit::none },
        { true, { "delayPingPong", "delayPingPongDirection" }, Unit::onOff },
        { true, { "delayInput", "delayOutput" }, Unit::decibels },
        { true, { "reverbTail" }, Unit::seconds },
        { false, { "freq", "Freq" }, Unit::hertz },
        { false, { "time", "Time", "delay", "Delay", "attack", "Attack", "release", "Release" }, Unit::milliseconds },
        { false, { "gain", "Gain", "vol", "Vol", "Input", "input", "Output", "output" }, Unit::decibels },
        { false, { "mix", "Mix", "depth", "Depth", "tone", "Tone", "warmth", "Warmth", "flutter", "Flutter", "diffuse", "Diffuse" },
          Unit::percent },
    };
    return rules;
}

Unit unitOf (const juce::String& paramId)
{
    for (const auto& rule : unitRules())
        for (auto* part : rule.parts)
            if (rule.wholeId ? paramId == part : paramId.contains (part))
                return rule.unit;
    return Unit::none;
}

const char* suffixOf (Unit unit)
{
    switch (unit)
    {
        case Unit::decibels: return " dB";
        case Unit::seconds: return " s";
        case Unit::hertz: return " Hz";
        case Unit::milliseconds: return " ms";
        case Unit::percent: return " %";
        case Unit::none:
        case Unit::onOff: break;
    }
    return "";
}

bool altIn (const juce::MouseEvent& e) { return e.mods.isAltDown(); }
} // namespace

PopupRangeSlider::PopupRangeSlider() : juce::Slider ("Range")
{
    setSliderStyle (juce::Slider::TwoValueHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

juce::String PopupRangeSlider::getValueText (double value, const juce::String& paramId)
{
    const auto unit = unitOf (paramId);
    if (unit == Unit::onOff)
        return value > 0.5 ? "On" : "Off";
    // ms from 1000 read in s, Hz in kHz, and every dB value at or below -60 reads "-inf dB".
    return ValueText::format (value, suffixOf (unit), ValueText::MinusInfinity::atOrBelow);
}

void PopupRangeSlider::setThumbs (double minimum, double maximum)
{
    // The maximum first: a two-value slider keeps its minimum at or below its maximum.
    setMaxValue (maximum, juce::dontSendNotification);
    setMinValue (minimum, juce::dontSendNotification);
}

void PopupRangeSlider::setValueAndRange (double value, double range)
{
    const auto clampedRange = juce::jlimit (getMinimum(), getMaximum(), range);
    const auto clampedValue = juce::jlimit (getMinimum(), getMaximum(), value);
    rangeValue = clampedRange;
    setThumbs (clampedValue, juce::jmax (clampedRange, clampedValue));
    showRange = std::abs (rangeValue - value) > 0.001;
    repaint();
}

PopupSliderDrawing::Track PopupRangeSlider::track() const noexcept
{
    return PopupSliderDrawing::trackFor ((float) getWidth(), (float) getHeight());
}

double PopupRangeSlider::valueAt (juce::Point<float> position)
{
    return juce::jlimit (getMinimum(), getMaximum(), proportionOfLengthToValue (track().proportionAt (position.x)));
}

float PopupRangeSlider::xOf (double value)
{
    return track().xAt (valueToProportionOfLength (value));
}

void PopupRangeSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (altIn (e))
    {
        showRange = true;
        repaint();
    }
}

void PopupRangeSlider::mouseDown (const juce::MouseEvent& e)
{
    // A second press of a double click drops the click before it: the double click resets.
    // Any other press comes after a finished click, which is handed over first.
    if (e.getNumberOfClicks() >= 2)
        stopTimer();
    else
        commitPendingClick();

    altHeld = altIn (e);
    rangeDragging = altHeld;
    showRange = altHeld;

    // The press puts the value under the pointer and leaves the Range where it is; nothing is
    // written before the release.
    if (! altHeld && isEnabled())
    {
        const auto v = valueAt (e.position);
        setThumbs (v, juce::jmax (rangeValue, v));
    }
    repaint();
}

void PopupRangeSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto v = valueAt (e.position);
    if (altIn (e) || altHeld)
    {
        showRange = true;
        rangeValue = v;
        setMaxValue (juce::jmax (rangeValue, getMinValue()), juce::dontSendNotification);
    }
    else
    {
        showRange = false;
        setThumbs (v, juce::jmax (rangeValue, v));
        rangeValue = v;
    }
    repaint();
}

void PopupRangeSlider::mouseUp (const juce::MouseEvent& e)
{
    altHeld = false;
    rangeDragging = false;

    // What the thumbs now hold is what the parameters will hold: the sweep shows whenever it
    // plays, also after a click that left the value where it was.
    showRange = std::abs (rangeValue - getMinValue()) > 0.001;
    repaint();

    if (e.getNumberOfClicks() >= 2)
        return; // the double click that follows resets both
    if (e.mouseWasDraggedSinceMouseDown())
    {
        if (onDragEnd)
            onDragEnd();
        return;
    }
    startTimer (juce::MouseEvent::getDoubleClickTimeout());
}

void PopupRangeSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    stopTimer();
    if (onDoubleClick)
        onDoubleClick();
}

void PopupRangeSlider::commitPendingClick()
{
    if (! isTimerRunning())
        return;
    stopTimer();
    if (onDragEnd)
        onDragEnd();
}

void PopupRangeSlider::timerCallback()
{
    commitPendingClick();
}

void PopupRangeSlider::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    const auto t = track();
    const auto valueX = xOf (getMinValue());
    const auto rangeX = xOf (rangeValue);

    PopupSliderDrawing::paintTrack (g, t);
    if (showRange)
        PopupSliderDrawing::paintRangeBar (g, t, valueX, rangeX);
    PopupSliderDrawing::paintThumb (g, t, valueX, h);
    if (showRange)
        PopupSliderDrawing::paintThumb (g, t, rangeX, h);
}
