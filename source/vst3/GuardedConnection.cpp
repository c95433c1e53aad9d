#include "GuardedConnection.h"

#include "GuardedCall.h"

using namespace Steinberg;

DEF_CLASS_IID (IGuardedConnection)

GuardedConnection::GuardedConnection (FUnknown& wrapped)
    : connection (&wrapped)
{
}

Vst::IConnectionPoint* GuardedConnection::behindGuard (Vst::IConnectionPoint* other)
{
    const FUnknownPtr<IGuardedConnection> guard (other);
    if (guard == nullptr || guard->wrappedConnection() == nullptr)
        return other;
    return guard->wrappedConnection();
}

tresult PLUGIN_API GuardedConnection::connect (Vst::IConnectionPoint* other) { return GuardedCall::result ([&] { return connection->connect (behindGuard (other)); }); }
tresult PLUGIN_API GuardedConnection::disconnect (Vst::IConnectionPoint* other) { return GuardedCall::result ([&] { return connection->disconnect (behindGuard (other)); }); }
tresult PLUGIN_API GuardedConnection::notify (Vst::IMessage* message) { return GuardedCall::result ([&] { return connection->notify (message); }); }
