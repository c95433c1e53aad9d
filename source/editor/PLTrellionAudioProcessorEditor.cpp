#include "PLTrellionAudioProcessorEditor.h"
#include "../processor/PLTrellionAudioProcessor.h"

PLTrellionAudioProcessorEditor::PLTrellionAudioProcessorEditor (PLTrellionAudioProcessor& p, juce::AudioProcessorValueTreeState& tree)
    : AudioProcessorEditor (p), processor (p), parameters (tree)
{
    setResizable (true, true);
    setResizeLimits (400, 300, 1600, 1200);
    setSize (800, 600);
}

PLTrellionAudioProcessorEditor::~PLTrellionAudioProcessorEditor() = default;

void PLTrellionAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffe8e6e1));
}
