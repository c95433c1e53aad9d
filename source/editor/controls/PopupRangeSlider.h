#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include "PopupSliderDrawing.h"

// The FX-module popup's range knob: one horizontal control for a parameter and its Range twin.
// The minimum thumb carries the value, the maximum thumb the larger of value and Range. A white
// thumb shows the value; when the Range differs, a second thumb shows it, joined to the value
// by a green bar (Range above) or a red one (below).
//
// A press puts the value under the pointer; a plain drag moves the value and brings the Range
// along; a drag with Alt (held at the press or pressed during it) moves only the Range. The
// thumbs move silently while the mouse is down; the release of a drag hands the result over
// once, through onDragEnd, so a host records one gesture per parameter. A double click calls
// onDoubleClick, and writes nothing else: the result of a click (a press that did not drag) is
// handed over when the double-click time has passed without a second press, or at once when
// any other press comes (commitPendingClick), so a host recording automation never sees the
// click position of a double click. After a release the Range shows exactly when it differs
// from the value.
class PopupRangeSlider : public juce::Slider,
                         private juce::Timer
{
public:
    PopupRangeSlider();

    // Puts value and Range (both in parameter units, clamped into the knob's range) on the
    // thumbs without notification; the Range shows when it differs from the value.
    void setValueAndRange (double value, double range);
    double getRangeValue() const noexcept { return rangeValue; }
    bool isShowingRange() const noexcept { return showRange; }

    // The popup's read-out of a value of a parameter: the unit follows from the parameter ID.
    static juce::String getValueText (double value, const juce::String& paramId);

    std::function<void()> onDoubleClick;

    // Hands over a click still waiting for the double-click time, at once; nothing otherwise.
    void commitPendingClick();
    bool hasPendingClick() const noexcept { return isTimerRunning(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The value under a point, and the x its thumb is drawn at: both through the drawn track,
    // so a press on a thumb keeps its value whatever the knob's size.
    double valueAt (juce::Point<float> position);
    float xOf (double value);

private:
    PopupSliderDrawing::Track track() const noexcept;
    void setThumbs (double minimum, double maximum);
    void timerCallback() override;

    bool altHeld = false;
    bool showRange = false;
    bool rangeDragging = false;
    double rangeValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupRangeSlider)
};
