#pragma once

#include <atomic>
#include "Vst3Sdk.h"

// The reference count of a VST3 object that the module creates with new: it starts at one (the
// creator's reference) and the last release deletes its owner.
class ReferenceCount
{
public:
    Steinberg::uint32 add() { return ++count; }

    template <class Owner>
    Steinberg::uint32 release (Owner* owner)
    {
        const auto left = --count;
        if (left == 0)
            delete owner;
        return left;
    }

private:
    std::atomic<Steinberg::uint32> count { 1 };
};
