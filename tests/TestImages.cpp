/*
 * Saves editor test pictures as PNG files in the test artefacts folder, which artefactFile creates
 * when needed; snapshot renders a component at scale 1.
 */
#include "TestImages.h"

namespace TestImages
{
juce::File artefactFile (const juce::String& fileName)
{
    const juce::File folder (TRELLION_TEST_OUTPUT_DIR);
    folder.createDirectory();
    return folder.getChildFile (fileName);
}

void savePng (const juce::Image& image, const juce::String& fileName)
{
    const auto file = artefactFile (fileName);
    // JUCE's FileOutputStream appends to an existing file, so the earlier picture is deleted
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace TestImages
