/*
 * Builds the factory the host gets: it wraps JUCE's factory, passes class listing and plain
 * creation straight through, and for classes whose category is an audio effect or an edit
 * controller creates the instance from JUCE's factory and hands the host a guard around it
 * instead. A single instance lives in moduleFactory from the first GetPluginFactory call until its
 * last release, and each later call adds a reference to it. The optional IPluginFactory2 and
 * IPluginFactory3 views of JUCE's factory are fetched once at construction, and the methods that
 * need them answer kNotImplemented when they are absent.
 */
#include "GuardedFactory.h"

#include <cstring>
#include "GuardedCall.h"
#include "GuardedComponent.h"
#include "GuardedController.h"

using namespace Steinberg;
using FUnknownPrivate::iidEqual;

// JUCE's GetPluginFactory, renamed where the wrapper is compiled.
extern "C" IPluginFactory* PLUGIN_API juceGetPluginFactory();

namespace
{
// Cleared by the destructor, so a GetPluginFactory after the last release builds a fresh wrapper.
GuardedFactory* moduleFactory = nullptr;
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // As JUCE's own: one factory while the host holds it, a reference more for each call.
    return GuardedCall::value ([] {
        if (moduleFactory == nullptr)
            moduleFactory = new GuardedFactory (juceGetPluginFactory());
        else
            moduleFactory->addRef();
        return static_cast<IPluginFactory*> (moduleFactory);
    });
}

GuardedFactory::GuardedFactory (IPluginFactory* juceFactory)
    : factory (juceFactory)
{
    // A failed query leaves factory2 or factory3 null, which later calls test before using them.
    factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));
    factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3));
}

// Each non-null pointer holds its own reference: factory's is the one taken over, and the other
// two came from the queries in the constructor.
GuardedFactory::~GuardedFactory()
{
    if (moduleFactory == this)
        moduleFactory = nullptr;
    for (auto* held : { static_cast<FUnknown*> (factory3), static_cast<FUnknown*> (factory2), static_cast<FUnknown*> (factory) })
        if (held != nullptr)
            held->release();
}

tresult PLUGIN_API GuardedFactory::queryInterface (const TUID queried, void** obj)
{
    // Every accepted interface is the same object, because IPluginFactory3 derives from the other
    // three; versions 2 and 3 are only advertised when JUCE's factory offers them.
    if (iidEqual (queried, FUnknown::iid) || iidEqual (queried, IPluginFactory::iid)
        || (iidEqual (queried, IPluginFactory2::iid) && factory2 != nullptr)
        || (iidEqual (queried, IPluginFactory3::iid) && factory3 != nullptr))
    {
        *obj = static_cast<IPluginFactory3*> (this);
        addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// Null arguments go to JUCE's factory unchanged, so it answers them in its own way.
tresult PLUGIN_API GuardedFactory::createInstance (FIDString cid, FIDString interfaceId, void** obj)
{
    return GuardedCall::result ([&] {
        if (obj == nullptr || cid == nullptr || interfaceId == nullptr)
            return factory->createInstance (cid, interfaceId, obj);
        // The category is looked up for every creation; an unknown cid yields an empty category
        // and falls through to plain creation.
        const auto category = categoryOf (cid);
        if (category == kVstAudioEffectClass)
            return createGuarded<Vst::IComponent> (cid, interfaceId, obj, [] (Vst::IComponent& wrapped) { return new GuardedComponent (wrapped); });
        if (category == kVstComponentControllerClass)
            return createGuarded<Vst::IEditController> (cid, interfaceId, obj, [cid] (Vst::IEditController& wrapped) { return new GuardedController (wrapped, cid); });
        return factory->createInstance (cid, interfaceId, obj);
    });
}

template <class Wrapped, class MakeGuard>
tresult GuardedFactory::createGuarded (FIDString cid, FIDString interfaceId, void** obj, MakeGuard makeGuard)
{
    *obj = nullptr;
    // The wrapped interface is requested from JUCE's factory whatever the host asked for; the
    // host's interfaceId is answered by the guard.
    Wrapped* wrapped = nullptr;
    const auto created = factory->createInstance (cid, Wrapped::iid, reinterpret_cast<void**> (&wrapped));
    if (created != kResultOk || wrapped == nullptr)
        return created != kResultOk ? created : kNoInterface;

    // The guard takes its own reference before the factory's is given back.
    const IPtr<Wrapped> held (wrapped, false);
    auto* guard = makeGuard (*wrapped);
    const auto result = guard->queryInterface (interfaceId, obj);
    // Drops the creator's reference; the host keeps whatever reference its query added.
    guard->release();
    return result;
}

std::string GuardedFactory::categoryOf (FIDString cid)
{
    PClassInfo info {};
    // Linear scan over JUCE's class list, so it costs one getClassInfo per class until the cid
    // matches.
    for (int32 i = 0, n = factory->countClasses(); i < n; ++i)
        if (factory->getClassInfo (i, &info) == kResultOk && iidEqual (info.cid, cid))
            return std::string (info.category, strnlen (info.category, sizeof (info.category)));
    return {};
}

// The rest is passed on as it is.
tresult PLUGIN_API GuardedFactory::getFactoryInfo (PFactoryInfo* info) { return factory->getFactoryInfo (info); }
int32 PLUGIN_API GuardedFactory::countClasses() { return factory->countClasses(); }
tresult PLUGIN_API GuardedFactory::getClassInfo (int32 index, PClassInfo* info) { return factory->getClassInfo (index, info); }
// These three forward to the optional views only when they were found.
tresult PLUGIN_API GuardedFactory::getClassInfo2 (int32 index, PClassInfo2* info) { return factory2 != nullptr ? factory2->getClassInfo2 (index, info) : kNotImplemented; }
tresult PLUGIN_API GuardedFactory::getClassInfoUnicode (int32 index, PClassInfoW* info) { return factory3 != nullptr ? factory3->getClassInfoUnicode (index, info) : kNotImplemented; }
tresult PLUGIN_API GuardedFactory::setHostContext (FUnknown* context) { return factory3 != nullptr ? factory3->setHostContext (context) : kNotImplemented; }
