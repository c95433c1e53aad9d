#pragma once

#include <functional>
#include <juce_events/juce_events.h>

// The background threads that ready the windows' pictures, one set for the whole process. A
// window hands over tasks that hold only the shared state they need (never the window), so
// closing a window never waits for a decode under way: that decode finishes here and is
// dropped. The threads outlive every window and are stopped, after their task at hand, when
// JUCE shuts down. Never used from the audio thread.
class PictureWorker : private juce::DeletedAtShutdown
{
public:
    // Queues a task (any thread but the audio thread); tasks run in the order given.
    static void post (std::function<void()> task);

    ~PictureWorker() override;

    JUCE_DECLARE_SINGLETON (PictureWorker, false)

private:
    PictureWorker();

    // Two, so a window's pictures are ready within about half a second of opening.
    static constexpr int numThreads = 2;
    juce::ThreadPool pool { numThreads };

    JUCE_DECLARE_NON_COPYABLE (PictureWorker)
};
