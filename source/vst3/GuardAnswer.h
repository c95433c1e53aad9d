#pragma once

#include "Vst3Sdk.h"

// One row of a guard's queryInterface. A guard answers every interface the wrapper offers with
// one of its own, so that whatever a host asks of any of them leads back to the guard and never
// to the unguarded wrapper: the guard's Interface (reached through Via where the guard inherits
// it more than once), with a reference for the caller, when it is the one asked for and the
// wrapper offers it.
template <class Interface, class Via = Interface, class Guard>
bool answerWith (Guard* guard, const Steinberg::TUID queried, bool offered, void** obj)
{
    if (! offered || ! Steinberg::FUnknownPrivate::iidEqual (queried, Interface::iid))
        return false;
    *obj = static_cast<Interface*> (static_cast<Via*> (guard));
    guard->addRef();
    return true;
}
