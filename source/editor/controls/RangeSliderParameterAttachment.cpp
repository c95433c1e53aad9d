#include "RangeSliderParameterAttachment.h"

namespace
{
// One host gesture around one write of a value in parameter units (snapped to the step).
void writeAsGesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

float realValue (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}
} // namespace

RangeSliderParameterAttachment::RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                                                const juce::String& rangeId, PopupRangeSlider& s)
    : parameters (&tree),
      paramId (id),
      rangeParamId (rangeId),
      slider (&s),
      parameter (tree.getParameter (id)),
      rangeParameter (tree.getParameter (rangeId))
{
    if (! isBound())
        return;

    parameters->addParameterListener (paramId, this);
    parameters->addParameterListener (rangeParamId, this);
    syncFromParameters();

    slider->onValueChange = [this] { writeValue(); };
    slider->onDragEnd = [this] { writeBoth(); };
    slider->onDoubleClick = [this] { resetToDefaults(); };
}

RangeSliderParameterAttachment::~RangeSliderParameterAttachment()
{
    if (! isBound())
        return;

    // A click the knob still holds back for the double-click time is the user's last word.
    slider->commitPendingClick();

    // The tree calls its listeners under a lock, so once removed no call is still running.
    parameters->removeParameterListener (paramId, this);
    parameters->removeParameterListener (rangeParamId, this);
    slider->onValueChange = nullptr;
    slider->onDragEnd = nullptr;
    slider->onDoubleClick = nullptr;
}

void RangeSliderParameterAttachment::syncFromParameters()
{
    // A click the knob holds back is about to be written: it is the newer word.
    if (! isBound() || updating || slider->hasPendingClick())
        return;
    const juce::ScopedValueSetter<bool> busy (updating, true);
    slider->setValueAndRange (realValue (*parameter), realValue (*rangeParameter));
}

void RangeSliderParameterAttachment::writeValue()
{
    if (parameter == nullptr || updating)
        return;
    const juce::ScopedValueSetter<bool> busy (updating, true);
    writeAsGesture (*parameter, parameter->convertTo0to1 ((float) slider->getMinValue()));
}

void RangeSliderParameterAttachment::writeBoth()
{
    if (! isBound() || updating)
        return;
    const juce::ScopedValueSetter<bool> busy (updating, true);
    writeAsGesture (*parameter, parameter->convertTo0to1 ((float) slider->getMinValue()));
    writeAsGesture (*rangeParameter, rangeParameter->convertTo0to1 ((float) slider->getRangeValue()));
}

void RangeSliderParameterAttachment::resetToDefaults()
{
    if (! isBound())
        return;
    writeAsGesture (*parameter, parameter->getDefaultValue());
    writeAsGesture (*rangeParameter, rangeParameter->getDefaultValue());
}

void RangeSliderParameterAttachment::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID == paramId || parameterID == rangeParamId)
        syncPending.store (true);
}
