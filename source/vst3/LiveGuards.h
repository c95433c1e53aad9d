#pragma once

#include "Vst3Sdk.h"

// The module's guards that are alive, and what a guard may believe of another object through
// them. A point a host connects a guard to is another guard only when it is listed here; then
// the wrapper behind it is the one to connect to, as JUCE's component and controller find each
// other by asking their peer for interfaces of JUCE's own. And the address that JUCE's
// controller sends its component in a message is believed only when it is the controller behind
// a listed guard: JUCE's component takes any such number for its controller and calls it.
// Nothing a host hands in is called here: it is compared with what the guards listed, so a
// point a host has released already does no harm. Guards come and go on the host's main thread
// (never the audio thread), so a lock is fine.
class LiveGuards
{
public:
    // A guard's connection point with the wrapper's behind it, which the guard holds until it
    // is removed; and, behind a controller's guard, the address JUCE's controller sends.
    static void add (const Steinberg::Vst::IConnectionPoint* guard, Steinberg::Vst::IConnectionPoint* wrapped, Steinberg::int64 controllerAddress);
    static void remove (const Steinberg::Vst::IConnectionPoint* guard);

    // The wrapper's point behind the guard, with a reference for the caller; null when the
    // point is no listed guard.
    static Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> behind (const Steinberg::Vst::IConnectionPoint* point);
    // The controller at that address, kept alive for the caller by the reference it holds;
    // null when no listed guard's controller is there.
    static Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerAt (Steinberg::int64 address);
};
