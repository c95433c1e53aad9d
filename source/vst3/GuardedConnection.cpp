#include "GuardedConnection.h"

#include "GuardedCall.h"
#include "LiveGuards.h"

using namespace Steinberg;

GuardedConnection::GuardedConnection (FUnknown& wrapped, int64 controllerAddress)
    : connection (&wrapped)
{
    if (connection != nullptr)
        LiveGuards::add (this, connection, controllerAddress);
}

GuardedConnection::~GuardedConnection()
{
    if (connection != nullptr)
        LiveGuards::remove (this);
}

tresult PLUGIN_API GuardedConnection::connect (Vst::IConnectionPoint* other)
{
    return GuardedCall::result ([&] {
        const auto guarded = LiveGuards::behind (other);
        auto* peer = guarded != nullptr ? guarded.get() : other;
        const auto result = connection->connect (peer);
        if (result == kResultOk && connectedTo == nullptr)
        {
            connectedTo = other;
            wrapperPeer = peer;
        }
        return result;
    });
}

// JUCE's component disconnects from whatever it is given; its controller compares what it is
// given with the point it was connected to. Neither calls it, and nor does the guard: a host may
// disconnect from a point it has already released.
tresult PLUGIN_API GuardedConnection::disconnect (Vst::IConnectionPoint* other)
{
    return GuardedCall::result ([&] {
        const bool connected = other != nullptr && other == connectedTo;
        const auto result = connection->disconnect (connected ? wrapperPeer : other);
        if (connected)
            connectedTo = wrapperPeer = nullptr;
        return result;
    });
}

// JUCE's component reads the controller's address from any message while it has no controller,
// and its controller reads the attributes of a text message: a message without attributes, or
// with an address that is no controller of this module's, reaches neither.
tresult PLUGIN_API GuardedConnection::notify (Vst::IMessage* message)
{
    return GuardedCall::result ([&] {
        auto* attributes = message != nullptr ? message->getAttributes() : nullptr;
        if (attributes == nullptr)
            return tresult (kInvalidArgument);
        int64 address = 0;
        if (attributes->getInt (controllerAttribute, address) != kResultOk)
            return connection->notify (message);
        // Held until the wrapper has taken its own reference.
        const auto controller = LiveGuards::controllerAt (address);
        return controller != nullptr ? connection->notify (message) : tresult (kInvalidArgument);
    });
}
