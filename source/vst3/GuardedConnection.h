#pragma once

#include "Vst3Sdk.h"

// Asked of a connection point that a guard hands out: the wrapper's own connection point behind
// it. Known only inside this module.
class IGuardedConnection : public Steinberg::FUnknown
{
public:
    virtual Steinberg::Vst::IConnectionPoint* PLUGIN_API wrappedConnection() = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID (IGuardedConnection, 0xBA3C1EAE, 0xE09F477B, 0xA63C930D, 0x70773DD4)

// The connection point of a guard (component or controller): every call goes to the wrapper's
// connection point. JUCE's component and controller find each other by asking the point they
// are connected to for private interfaces of JUCE's; a guard answers only for itself, so when a
// host connects two guards directly, each wrapper is connected to the other wrapper, as it was
// before there were guards. A point of the host's (a proxy) is passed on as it is: the wrappers
// then find each other through the messages they send, which pass through here.
class GuardedConnection : public Steinberg::Vst::IConnectionPoint,
                          public IGuardedConnection
{
public:
    // The wrapper's connection point, or null when it has none (the guard then offers none).
    explicit GuardedConnection (Steinberg::FUnknown& wrapped);
    virtual ~GuardedConnection() = default;

    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;
    Steinberg::Vst::IConnectionPoint* PLUGIN_API wrappedConnection() override { return connection; }

protected:
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;

private:
    static Steinberg::Vst::IConnectionPoint* behindGuard (Steinberg::Vst::IConnectionPoint* other);
};
