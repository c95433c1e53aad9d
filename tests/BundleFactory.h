#pragma once

#include "Vst3Interfaces.h"

// The built bundle's module opened as a host opens it, and its factory, for tests that make the
// component and the edit controller themselves. The bundle must already be loaded (by JUCE's
// hosting), which sets the module up.
class BundleFactory
{
public:
    BundleFactory();
    ~BundleFactory();

    // A new instance of the bundle's class of that category, asked for Interface; null when the
    // factory made none. The caller holds the reference the answer carries.
    template <class Interface>
    Interface* create (const char* category)
    {
        Interface* made = nullptr;
        const auto* cid = classOf (category);
        if (cid != nullptr)
            factory->createInstance (*cid, Interface::iid, reinterpret_cast<void**> (&made));
        return made;
    }

    bool isOpen() const { return factory != nullptr; }

private:
    const Steinberg::TUID* classOf (const char* category);

    juce::DynamicLibrary module;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::PClassInfo info {};
};
