#pragma once

#include <array>
#include <juce_audio_formats/juce_audio_formats.h>

// The seven embedded one-second ducking shapes, decoded once per process and only read after
// that, so every instance of the plug-in shares one copy. The first use builds them: make it
// from a constructor or prepare, never from the audio thread.
class SidechainShapes
{
public:
    static constexpr int numShapes = 7;

    // Built on first use; thread-safe, as a function-local static.
    static const SidechainShapes& get();

    // The shape for the index clamped to 0..6. Data no reader accepts is one silent sample.
    const juce::AudioBuffer<float>& operator[] (int index) const noexcept;

private:
    SidechainShapes();
    static void load (juce::AudioFormatManager& formats, const void* data, size_t size, juce::AudioBuffer<float>& shape);

    std::array<juce::AudioBuffer<float>, numShapes> shapes;
};
