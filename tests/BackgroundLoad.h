/*
 * Puts a processor under concurrent load for the length of a test. The constructor starts two
 * threads that share only the stop flag, and the destructor raises that flag and joins both, so
 * the processor must outlive this object. The automation thread alone uses the ids and the random
 * generator.
 */
#pragma once

#include <atomic>
#include <cmath>
#include <thread>
#include <juce_audio_processors/juce_audio_processors.h>
#include "processor/PLTrellionAudioProcessor.h"

// While it lives: an audio thread processes a quiet sine through the processor, and a host
// thread automates the given parameters with random values, as fast as it can.
class BackgroundLoad
{
public:
    BackgroundLoad (PLTrellionAudioProcessor& p, juce::StringArray automatedIds, int seed)
        : processor (p), ids (std::move (automatedIds)), random (seed)
    {
        // The threads start in the constructor body, after every member is initialised, so both
        // first read stop as false.
        audio = std::thread ([this] { runAudio(); });
        automation = std::thread ([this] { runAutomation(); });
    }

    ~BackgroundLoad()
    {
        // The automation thread checks the flag only after a full pass over the ids, so joining
        // waits for the current pass and for the current processBlock call.
        stop.store (true);
        audio.join();
        automation.join();
    }

private:
    void runAudio()
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            // The block is refilled each time because processBlock works on it in place; the sine
            // restarts at phase zero in every block, peaking at 0.25.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (c, i, 0.25f * std::sin ((float) i * 0.05f));
            processor.processBlock (block, midi);
        }
    }

    void runAutomation()
    {
        while (! stop.load())
            for (const auto& id : ids)
                if (auto* p = processor.parameters.getParameter (id))
                    p->setValueNotifyingHost (random.nextFloat());
    }

    PLTrellionAudioProcessor& processor;
    const juce::StringArray ids;
    juce::Random random;
    std::atomic<bool> stop { false };
    std::thread audio, automation;

    JUCE_DECLARE_NON_COPYABLE (BackgroundLoad)
};
