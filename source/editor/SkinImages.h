#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded pictures: eight page skins and the two popup backgrounds, 3200 x 2400 each.
// Each call decodes afresh and nothing keeps the result: at 30 MB a picture, the callers keep
// only packed or scaled copies (WindowPictures).
class SkinImages
{
public:
    // Pages 1..8; any other page gets page 1's skin.
    static juce::Image getPageSkin (int page);
    static juce::Image getFxPopupBackground();
    static juce::Image getAiGenPopupBackground();

    // How many pictures have been decoded on the calling thread, so tests can tell which
    // thread paid for a decode.
    static int getDecodesOnThisThread() noexcept;

    // Called on the decoding thread as each decode starts (none by default), so a test can hold
    // a decode open while the window does something else.
    using DecodeHook = void (*)();
    static void setDecodeHook (DecodeHook) noexcept;
};
