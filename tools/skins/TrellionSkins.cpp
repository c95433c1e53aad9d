// Build-time tool: draws the eight page skins and the two popup pictures at four pixels per
// design unit and writes them as PNG files for the plug-in to embed.
//
//   trellion-skins <output folder> <display font file>

#include <juce_graphics/juce_graphics.h>
#include <functional>
#include <iostream>
#include "SkinPainter.h"

namespace
{
constexpr int pixelsPerUnit = 4;

bool writePng (const juce::File& file, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, 800 * pixelsPerUnit, 600 * pixelsPerUnit, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) pixelsPerUnit));
        paint (g);
    }

    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool writeAll (const juce::File& folder, const juce::MemoryBlock& fontData)
{
    const SkinPainter painter (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));
    bool ok = true;

    for (int page = 1; page <= 8; ++page)
        ok = writePng (folder.getChildFile ("TRL_Page_" + juce::String (page) + ".png"),
                       [&] (juce::Graphics& g) { painter.paintPage (g, page); }) && ok;

    ok = writePng (folder.getChildFile ("TRL_Popup_Window_Background.png"),
                   [&] (juce::Graphics& g) { painter.paintFxPopup (g); }) && ok;
    ok = writePng (folder.getChildFile ("TRL_Popup_Window_AI_GEN.png"),
                   [&] (juce::Graphics& g) { painter.paintAiGenPopup (g); }) && ok;
    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: trellion-skins <output folder> <display font file>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fontFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    juce::MemoryBlock fontData;
    if (! fontFile.loadFileAsData (fontData) || ! folder.createDirectory())
    {
        std::cerr << "cannot read the font or create the output folder\n";
        return 1;
    }

    const auto ok = writeAll (folder, fontData);
    // The font machinery's singletons go before static destruction, as a JUCE app's would.
    juce::DeletedAtShutdown::deleteAll();

    if (! ok)
        std::cerr << "could not write every picture\n";
    return ok ? 0 : 1;
}
