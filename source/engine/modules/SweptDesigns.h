#pragma once

#include "ModuleFrame.h"

// For a stretch whose one design input sweeps, where a sample-by-sample chain designs its
// filters again on the first channel's call of each sample whose value differs from the last
// designed one (the second channel takes the design as it stands): each such design is made
// once, by designInto (value, entry) into entry 1, 2, ... of the caller's table, and which[k]
// tells the entry sample k runs with (0: the design in place before the stretch). designed is
// the last designed value, brought up to date; with canDesign false values are noted but no
// design is made, as the chain notes them without a sample rate. Returns the last entry.
template <typename DesignInto>
int designEachChange (const EffectSpan& span, const Knob& knob, float& designed, bool canDesign, int* which, DesignInto&& designInto) noexcept
{
    int latest = 0;
    for (int k = 0; k < span.count; ++k)
    {
        const float value = knob.at (span.progress[k]);
        if (value != designed)
        {
            designed = value;
            if (canDesign)
                designInto (value, ++latest);
        }
        which[k] = latest;
    }
    return latest;
}
