/*
 * Implements a rotary knob bound to two tree parameters, its own and a Range twin. Mouse handlers
 * send Alt drags, and drags that began with Alt, to dragRange, which writes the twin inside one
 * host gesture that mouseUp closes. Plain drags go through the slider and carry the twin along
 * while rangeOnValue says the two still coincide. paint draws the slider, then a white Range
 * marker and a coloured arc to the value, and records what a whole-knob paint showed so
 * repaintIfRangeMoved repaints only when the parameters differ from that.
 */
#include "RangeKnobSlider.h"
#include "HoverableLabel.h"
#include "ValueLabelOwner.h"
#include "../ValueText.h"

namespace
{
// Normalised distance below which value and Range count as equal, both for rangeOnValue and for
// skipping the arc.
constexpr float sameValueTolerance = 0.000001f;
const juce::Colour rangeAboveColour (0xff00fe01);
const juce::Colour rangeBelowColour (0xffff0000);
} // namespace

RangeKnobSlider::RangeKnobSlider (ValueLabelOwner* o, HoverableLabel* label, juce::AudioProcessorValueTreeState& tree,
                                  const juce::String& newParamId, const juce::String& newRangeParamId)
    : HoverableSlider (o, label), parameters (&tree), paramId (newParamId), rangeParamId (newRangeParamId)
{
}

juce::RangedAudioParameter* RangeKnobSlider::mainParameter() const
{
    return paramId.isEmpty() ? nullptr : parameters->getParameter (paramId);
}

juce::RangedAudioParameter* RangeKnobSlider::rangeParameter() const
{
    // Checking the main parameter first leaves the knob plain whenever its own parameter is
    // missing, even if the twin exists.
    if (rangeParamId.isEmpty() || mainParameter() == nullptr)
        return nullptr;
    return parameters->getParameter (rangeParamId);
}

ValueLabelOwner* RangeKnobSlider::parentOwner() const
{
    return dynamic_cast<ValueLabelOwner*> (getParentComponent());
}

void RangeKnobSlider::setParameterIds (const juce::String& newParamId, const juce::String& newRangeParamId)
{
    paramId = newParamId;
    rangeParamId = newRangeParamId;

    auto* main = mainParameter();
    auto* range = rangeParameter();
    if (main != nullptr && range != nullptr)
    {
        // Synced without notification so changing IDs writes nothing back; rangeOnValue then
        // records whether the twin currently sits on the value, compared in 0..1 units.
        setValue (main->convertFrom0to1 (main->getValue()), juce::dontSendNotification);
        rangeOnValue = std::abs (main->getValue() - range->getValue()) < sameValueTolerance;
    }
    else
    {
        rangeOnValue = true;
    }
    repaint();
}

juce::String RangeKnobSlider::rangeText (double rangeValue) const
{
    return ValueText::format (rangeValue, getTextValueSuffix(), ValueText::MinusInfinity::atOrBelow);
}

void RangeKnobSlider::showRangeText()
{
    auto* range = rangeParameter();
    if (range == nullptr || valueLabel == nullptr)
        return;
    valueLabel->setText (rangeText (range->convertFrom0to1 (range->getValue())), juce::dontSendNotification);
    valueLabel->setVisible (true);
    valueLabel->toFront (false);
}

void RangeKnobSlider::moveRangeTo (double value)
{
    auto* main = mainParameter();
    auto* range = rangeParameter();
    if (main != nullptr && range != nullptr)
        range->setValueNotifyingHost (main->convertTo0to1 ((float) value));
}

void RangeKnobSlider::mouseEnter (const juce::MouseEvent& e)
{
    auto* host = parentOwner();
    if (host == nullptr || valueLabel == nullptr)
        return;
    // Holding Alt on entry shows the Range read-out; otherwise the owner shows the ordinary value
    // label.
    if (e.mods.isAltDown() && rangeParameter() != nullptr)
        showRangeText();
    else
        host->showValueLabel (valueLabel);
}

void RangeKnobSlider::mouseDown (const juce::MouseEvent& e)
{
    lastDragPosition = e.position;
    if (e.mods.isAltDown() && rangeParameter() != nullptr)
    {
        // rangeDragging keeps the whole drag on the Range even if Alt is released before mouse up;
        // clearing rangeOnValue stops later plain drags from carrying the Range along.
        rangeDragging = true;
        rangeOnValue = false;
        if (parentOwner() != nullptr)
            showRangeText();
        return; // the knob's own value stays where it is
    }
    HoverableSlider::mouseDown (e);
}

void RangeKnobSlider::dragRange (const juce::MouseEvent& e)
{
    auto* range = rangeParameter();
    const auto height = juce::jmax (1, getHeight());
    // Screen y grows downward, so upward motion is positive; on a 100 px knob a 20 px upward move
    // gives delta 0.2, and the Range moves 0.1 of its normalised travel.
    const auto delta = (lastDragPosition.y - e.position.y) / (float) height;
    lastDragPosition = e.position;

    const auto newValue = juce::jlimit (0.0f, 1.0f, range->getValue() + delta * 0.5f);
    // Only the first step opens a gesture; mouseUp ends it, so one drag is one host gesture.
    if (! gestureActive)
    {
        range->beginChangeGesture();
        gestureActive = true;
    }
    range->setValueNotifyingHost (newValue);

    // The label is rewritten only while visible, so a Range drag never pops up a hidden label on
    // its own.
    if (parentOwner() != nullptr && valueLabel != nullptr && valueLabel->isVisible())
        valueLabel->setText (rangeText (range->convertFrom0to1 (newValue)), juce::dontSendNotification);
    repaint();
}

void RangeKnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    auto* range = rangeParameter();
    // Alt pressed mid-drag switches to the Range; rangeDragging keeps a drag that started with Alt
    // on it after Alt is let go.
    if ((e.mods.isAltDown() || rangeDragging) && range != nullptr)
    {
        dragRange (e);
        return;
    }

    // Every drag event is remembered, so Alt pressed in the middle of a plain drag measures its
    // first Range step from the event before, not from an older Range drag.
    lastDragPosition = e.position;

    if (auto* host = parentOwner(); host != nullptr && valueLabel != nullptr)
        host->showValueLabel (valueLabel);
    // A disabled knob still shows its label but its value does not move.
    if (isEnabled())
        juce::Slider::mouseDrag (e);
    // Until the Range has been split off, it follows the value, converted through the twin's own
    // range.
    if (rangeOnValue && range != nullptr)
        range->setValueNotifyingHost (range->convertTo0to1 ((float) getValue()));
}

void RangeKnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (gestureActive)
    {
        // The twin is looked up directly, without requiring the main parameter, so the gesture
        // opened in dragRange is still ended.
        if (auto* range = parameters->getParameter (rangeParamId))
            range->endChangeGesture();
        gestureActive = false;
    }

    if (rangeDragging)
    {
        if (auto* host = parentOwner(); host != nullptr && valueLabel != nullptr)
            host->showValueLabel (valueLabel);
    }
    else
    {
        finishMouseUp (e);
    }
    rangeDragging = false;
}

void RangeKnobSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The twin below is reset to the main parameter's default, as its own gesture, even when the
    // knob is disabled.
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);

    auto* main = mainParameter();
    if (auto* range = rangeParameter(); main != nullptr && range != nullptr)
    {
        range->beginChangeGesture();
        range->setValueNotifyingHost (main->getDefaultValue());
        range->endChangeGesture();
    }
    // Set even without a twin; after a reset, plain drags carry the Range along again.
    rangeOnValue = true;
    repaint();
}

RangeKnobSlider::RangeArc RangeKnobSlider::currentArc() const
{
    auto* main = mainParameter();
    auto* range = rangeParameter();
    if (main == nullptr || range == nullptr)
        return {};
    // Normalised values, so paint compares them and maps them to angles in 0..1 units.
    return { true, main->getValue(), range->getValue() };
}

void RangeKnobSlider::repaintIfRangeMoved()
{
    // Repaints when no whole-knob paint has been recorded yet or when the value or Range has moved
    // since it.
    if (! paintedArc.has_value() || ! (*paintedArc == currentArc()))
        repaint();
}

void RangeKnobSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // A paint clipped to part of the knob leaves the rest as it was: only a whole one counts.
    const auto drawn = currentArc();
    // A partial repaint clears the record, so the next repaintIfRangeMoved always repaints the
    // whole knob.
    if (g.getClipBounds().contains (getLocalBounds()))
        paintedArc = drawn;
    else
        paintedArc.reset();

    if (! drawn.shown)
        return;

    const auto v = drawn.value;
    const auto r = drawn.range;
    // When value and Range coincide, neither the marker nor the arc is drawn.
    if (std::abs (v - r) <= sameValueTolerance)
        return;

    const auto rotary = getRotaryParameters();
    // Maps a normalised position linearly onto the slider's rotary span; 0 is the start angle and
    // 1 the end angle.
    const auto angleOf = [&] (float x) { return rotary.startAngleRadians + (rotary.endAngleRadians - rotary.startAngleRadians) * x; };
    const auto radius = (float) juce::jmin (getWidth(), getHeight()) * 0.5f * 0.95f;
    if (radius <= 0.0f)
        return;
    const juce::Rectangle<float> square ((float) getWidth() * 0.5f - radius, (float) getHeight() * 0.5f - radius,
                                         2.0f * radius, 2.0f * radius);

    juce::Path marker;
    // ±1/radius radians spans an arc length of about 2 px at the rim; 0.6 leaves the inner 60 % of
    // the radius empty.
    marker.addPieSegment (square, angleOf (r) - 1.0f / radius, angleOf (r) + 1.0f / radius, 0.6f);
    g.setColour (juce::Colours::white);
    g.fillPath (marker);

    juce::Path arc;
    // jmin and jmax order the angles for either side; value 0.3 and Range 0.5 draw a green arc
    // from 0.3 to 0.5.
    arc.addPieSegment (square, juce::jmin (angleOf (v), angleOf (r)), juce::jmax (angleOf (v), angleOf (r)), 0.6f);
    g.setColour (r > v ? rangeAboveColour : rangeBelowColour);
    g.fillPath (arc);
}
