#pragma once

#include <string>
#include "Vst3Sdk.h"
#include "ReferenceCount.h"

// The module's factory as the host sees it: JUCE's own, except that the audio component it makes
// is handed out behind a GuardedComponent and its edit controller behind a GuardedController.
// JUCE's entry point is compiled under another name (see cmake/Vst3Guard.cmake); this module's
// GetPluginFactory wraps what it returns.
class GuardedFactory final : public Steinberg::IPluginFactory3
{
public:
    // Takes over the reference to JUCE's factory.
    explicit GuardedFactory (Steinberg::IPluginFactory* juceFactory);
    ~GuardedFactory();

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return references.add(); }
    Steinberg::uint32 PLUGIN_API release() override { return references.release (this); }

    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** obj) override;
    Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

private:
    // The guard (makeGuard's) is made around a new instance of the wrapper's class and answers
    // the host's query.
    template <class Wrapped, class MakeGuard>
    Steinberg::tresult createGuarded (Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** obj, MakeGuard makeGuard);
    std::string categoryOf (Steinberg::FIDString cid);

    Steinberg::IPluginFactory* factory;
    Steinberg::IPluginFactory2* factory2 = nullptr;
    Steinberg::IPluginFactory3* factory3 = nullptr;
    ReferenceCount references;
};
