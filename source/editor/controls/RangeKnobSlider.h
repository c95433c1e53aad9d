#pragma once

#include <optional>
#include <juce_audio_processors/juce_audio_processors.h>
#include "HoverableSlider.h"

// A module knob that edits its parameter and the parameter's Range twin: a plain drag turns
// the value, an Alt drag moves the Range alone, a double click puts both back to the default.
// The Range shows as a second marker with a green (above) or red (below) arc to the value.
class RangeKnobSlider : public HoverableSlider
{
public:
    RangeKnobSlider (ValueLabelOwner* owner, HoverableLabel* valueLabel, juce::AudioProcessorValueTreeState& parameters,
                     const juce::String& paramId, const juce::String& rangeParamId);

    void setParameterIds (const juce::String& newParamId, const juce::String& newRangeParamId);
    const juce::String& getParamId() const noexcept { return paramId; }
    const juce::String& getRangeParamId() const noexcept { return rangeParamId; }
    bool isRangeOnValue() const noexcept { return rangeOnValue; }

    // Writes the Range value into the value label and shows it.
    void showRangeText();
    // The Range read-out for a Range value in the parameter's units.
    juce::String rangeText (double rangeValue) const;
    // Puts the Range twin on a value in the parameter's units (typed entry).
    void moveRangeTo (double value);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The host, presets and automation move the Range twin without touching the knob: repaints
    // when the value or the Range differs from what the last whole paint drew. The editor's
    // timer calls it.
    void repaintIfRangeMoved();

private:
    // The parameter values the Range marker and arc are drawn from; no arc without both.
    struct RangeArc
    {
        bool shown = false;
        float value = 0.0f, range = 0.0f;
        bool operator== (const RangeArc& o) const noexcept { return shown == o.shown && value == o.value && range == o.range; }
    };
    RangeArc currentArc() const;

    juce::RangedAudioParameter* mainParameter() const;
    // The twin, only when the knob's own parameter exists too; without both the knob is plain.
    juce::RangedAudioParameter* rangeParameter() const;
    ValueLabelOwner* parentOwner() const;
    void dragRange (const juce::MouseEvent&);

    juce::AudioProcessorValueTreeState* parameters;
    juce::String paramId, rangeParamId;
    bool gestureActive = false;
    bool rangeDragging = false;
    bool rangeOnValue = true;
    juce::Point<float> lastDragPosition;
    // Empty until a paint covered the whole knob.
    std::optional<RangeArc> paintedArc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeKnobSlider)
};
