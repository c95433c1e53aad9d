#include "LingeringPicture.h"

LingeringPicture::LingeringPicture (Decode decodeToUse) : decode (std::move (decodeToUse)) {}

LingeringPicture::~LingeringPicture()
{
    stopTimer();
}

juce::Image LingeringPicture::get (int key)
{
    if (! decoded.isValid() || key != decodedKey)
    {
        decoded = {}; // the old picture goes before the new one is decoded, never both at once
        decoded = decode (key);
        decodedKey = key;
    }
    startTimer (lingerMs);
    return decoded;
}

void LingeringPicture::timerCallback()
{
    stopTimer();
    decoded = {};
}
