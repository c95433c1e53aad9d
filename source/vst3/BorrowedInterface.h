#pragma once

#include "Vst3Sdk.h"

// A VST3 interface implemented by an object whose owner keeps it alive for as long as it is
// handed out (for the call it is handed to, or a test's host objects for the test): reference
// counting is a no-op, and it answers for its own interface only.
template <class Interface>
class BorrowedInterface : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (queried, Interface::iid) || Steinberg::FUnknownPrivate::iidEqual (queried, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};
