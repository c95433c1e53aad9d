/*
 * Stress test: four threads work on one prepared processor for about 1.5 s. One processes blocks
 * of random noise, two set parameters as a host would, and one restores a saved state and
 * re-prepares at alternating rates, up to 20 times. hostLock serializes only processBlock and
 * prepareToPlay, so state restores and parameter changes run against processing. The test passes
 * if nothing crashes or is flagged and more than 10 blocks were processed.
 */
#include <gtest/gtest.h>
#include <thread>
#include "TestHelpers.h"

using namespace TestHelpers;

// The audio thread processes while other threads automate parameters, switch Follow modes,
// restore state and re-prepare. Run under ThreadSanitizer by the CI's sanitizer step.
TEST (Stress, ProcessingWhileOtherThreadsChangeEverything)
{
    PreparedProcessor p (48000.0, 256);
    std::atomic<bool> stop { false };
    std::mutex hostLock; // the host never prepares while it processes
    std::atomic<int> blocks { 0 };

    juce::MemoryBlock state;
    p.processor.getStateInformation (state);

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random r (1);
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, r.nextFloat() * 2.0f - 1.0f);
            std::lock_guard<std::mutex> guard (hostLock);
            p.processor.processBlock (buffer, midi);
            // Advances the play head by one block so transport-dependent code sees time move.
            p.playHead.timeInSamples += 256;
            ++blocks;
        }
    });

    std::thread automation ([&]
    {
        juce::Random r (2);
        const char* ids[] = { "gateMix", "delayMix", "reverbMix", "lopassMix", "compressorMix", "mix", "input" };
        while (! stop.load())
            for (auto* id : ids)
            {
                auto* param = p.processor.parameters.getParameter (id);
                param->setValueNotifyingHost (r.nextFloat());
            }
    });

    std::thread follow ([&]
    {
        juce::Random r (3);
        while (! stop.load())
            for (int m = 0; m < numEffectModules; ++m)
            {
                auto* param = p.processor.parameters.getParameter (parameterTable[(size_t) followIndexOfModule (m)].id);
                // nextInt(3) / 2 gives normalised 0, 0.5 or 1.
                param->setValueNotifyingHost ((float) r.nextInt (3) / 2.0f);
            }
    });

    std::thread host ([&]
    {
        for (int round = 0; round < 20 && ! stop.load(); ++round)
        {
            // The restore runs outside hostLock, concurrently with processBlock.
            p.processor.setStateInformation (state.getData(), (int) state.getSize());
            std::lock_guard<std::mutex> guard (hostLock);
            p.processor.prepareToPlay (round % 2 == 0 ? 44100.0 : 48000.0, 256);
        }
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    stop = true;
    for (auto* t : { &audio, &automation, &follow, &host })
        t->join();
    // Shows the audio thread actually ran and was not shut out by the host thread's locking.
    EXPECT_GT (blocks.load(), 10);
}
