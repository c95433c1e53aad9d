#pragma once

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/PLTrellionAudioProcessorEditor.h"
#include "processor/PLTrellionAudioProcessor.h"

// A processor with its editor, for editor tests: finds children by component ID, sets
// parameters, fakes mouse events and renders the window to PNG files.
class EditorHarness
{
public:
    EditorHarness();
    ~EditorHarness();

    // Closes the window as a host does; the processor stays.
    void closeWindow();

    PLTrellionAudioProcessor& getProcessor() noexcept { return *processor; }
    PLTrellionAudioProcessorEditor& getEditor() noexcept { return *editor; }

    template <typename T>
    T& child (const juce::String& componentId)
    {
        auto* c = dynamic_cast<T*> (editor->findChildWithID (componentId));
        if (c == nullptr)
            throw std::runtime_error (("no child " + componentId).toStdString());
        return *c;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id);
    void setParameter (const juce::String& id, float value);
    float getParameter (const juce::String& id);

    // Runs the engine with the transport playing, so the progress values move.
    void playFor (double seconds);

    juce::Image render();
    static juce::File writePng (const juce::Image&, const juce::String& name);

    static juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::ModifierKeys mods, juce::Point<float> downPosition,
                                        int clicks = 1, bool dragged = false);

private:
    std::unique_ptr<PLTrellionAudioProcessor> processor;
    std::unique_ptr<PLTrellionAudioProcessorEditor> editor;
};
