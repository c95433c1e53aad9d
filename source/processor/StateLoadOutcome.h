#pragma once

// What the last host state handed to a processor on this thread came to. JUCE's VST3 wrapper
// answers the host's setState with success whatever the processor made of the data, so the
// module's guard asks here, on the same thread and right after passing the state on, to tell a
// host whose project did not load that it did not.
class StateLoadOutcome
{
public:
    enum class Result
    {
        notReached, // no state reached a processor since the last take
        refused,    // nothing was applied
        partly,     // some parameters kept their values
        whole
    };

    static void record (Result);
    // The result recorded on this thread since the last take, which starts a new count.
    static Result take();
};
