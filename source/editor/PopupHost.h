#pragma once

namespace juce
{
class Component;
}
class WindowPictures;

// What a popup over the window needs of the window: the main controls out of its way while it
// is open, and the window's pictures, readied in the background. The popup names itself, so
// that one closing (or a generation finishing after its popup was closed) never uncovers the
// controls beneath another popup that is still open.
class PopupHost
{
public:
    virtual ~PopupHost() = default;

    virtual void popupOpened (juce::Component& popup) = 0;
    virtual void popupClosed (juce::Component& popup) = 0;
    virtual WindowPictures& getPictures() = 0;
};
