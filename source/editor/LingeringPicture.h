#pragma once

#include <functional>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

// One of the embedded 3200 x 2400 pictures, decoded when asked for and dropped a moment after
// its last use: a window being resized or pages being flipped scale it again and again without
// decoding each time, and at rest only the scaled copies the window draws stay in memory.
// Message thread only.
class LingeringPicture : private juce::Timer
{
public:
    // Decodes the picture of a key (a page number; 0 where there is one picture).
    using Decode = std::function<juce::Image (int key)>;

    explicit LingeringPicture (Decode decodeToUse);
    ~LingeringPicture() override;

    juce::Image get (int key = 0);
    bool holdsDecoded() const noexcept { return decoded.isValid(); }

    // How long the decoded picture outlives its last use.
    static constexpr int lingerMs = 1000;

private:
    void timerCallback() override;

    Decode decode;
    juce::Image decoded;
    int decodedKey = 0;
};
