/*
 * Builds a processor, prepares it at 48 kHz with 512-sample blocks, asks it for its editor and
 * owns both. closeWindow tells the processor before destroying the editor, and the destructor
 * reuses it. Parameters are read and written in plain units through their normalised range.
 * playFor drives the engine directly, without an audio device. render and writePng turn the editor
 * into PNG files in the test output folder.
 */
#include "EditorHarness.h"

EditorHarness::EditorHarness() : processor (std::make_unique<PLTrellionAudioProcessor>())
{
    processor->prepareToPlay (48000.0, 512);
    // A null editor, or one of another type, leaves the pointer null, so the constructor throws.
    editor.reset (dynamic_cast<PLTrellionAudioProcessorEditor*> (processor->createEditor()));
    if (editor == nullptr)
        throw std::runtime_error ("the processor made no editor");
}

EditorHarness::~EditorHarness()
{
    closeWindow();
}

void EditorHarness::closeWindow()
{
    // A second call, including the one from the destructor, finds the pointer null and returns.
    if (editor == nullptr)
        return;
    // The processor hears of the deletion while the editor still exists, as it would from a host.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
}

juce::RangedAudioParameter& EditorHarness::parameter (const juce::String& id)
{
    auto* p = processor->parameters.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error (("no parameter " + id).toStdString());
    return *p;
}

void EditorHarness::setParameter (const juce::String& id, float value)
{
    auto& p = parameter (id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

float EditorHarness::getParameter (const juce::String& id)
{
    auto& p = parameter (id);
    return p.convertFrom0to1 (p.getValue());
}

void EditorHarness::playFor (double seconds)
{
    juce::AudioBuffer<float> block (2, 512);
    // The sample count is truncated and the loop rounds up to whole blocks: 1.0 s gives 48000
    // samples and 94 blocks.
    for (int done = 0; done < (int) (seconds * 48000.0); done += block.getNumSamples())
    {
        // Each block starts silent, so the engine never sees its own previous output as input.
        block.clear();
        processor->engine.process (block, 120.0f, true);
    }
}

juce::Image EditorHarness::render()
{
    // The snapshot is clipped to the editor at scale 1, so the image is the editor's size in
    // pixels.
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
}

juce::File EditorHarness::writePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (TRELLION_TEST_OUTPUT_DIR).getChildFile ("editor");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // Deleting first keeps the PNG from being appended to an old file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

juce::MouseEvent EditorHarness::mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                            juce::Point<float> downPosition, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // Event time and mouse-down time are the same, and the target is both the event and the
    // originating component.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &target, &target, now, downPosition, now, clicks, dragged);
}
