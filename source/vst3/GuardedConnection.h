#pragma once

#include "Vst3Sdk.h"

// The connection point of a guard (component or controller): every call goes to the wrapper's
// connection point. JUCE's component and controller find each other by asking the point they
// are connected to for private interfaces of JUCE's; a guard answers only for itself, so when a
// host connects two guards directly, each wrapper is connected to the other wrapper, found
// through LiveGuards, as it was before there were guards. A point of the host's (a proxy) is
// passed on as it is: the wrappers then find each other through the messages they send, which
// pass through here and are checked, since JUCE's component believes what they say.
class GuardedConnection : public Steinberg::Vst::IConnectionPoint
{
public:
    // The wrapper's connection point, or null when it has none (the guard then offers none);
    // behind a controller's guard, the address JUCE's controller sends its component.
    explicit GuardedConnection (Steinberg::FUnknown& wrapped, Steinberg::int64 controllerAddress = 0);
    virtual ~GuardedConnection();

    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    // The attribute in which JUCE's controller sends its address.
    static constexpr const char* controllerAttribute = "JuceVST3EditController";

protected:
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;

private:
    // The point the host connected to, compared but never called, and the one the wrapper was
    // connected to for it.
    Steinberg::Vst::IConnectionPoint* connectedTo = nullptr;
    Steinberg::Vst::IConnectionPoint* wrapperPeer = nullptr;
};
