#pragma once

#include "HostMessage.h"
#include "vst3/BorrowedInterface.h"

// The host application a component and its controller are initialised with: it makes the
// messages they send each other through a host's connection points. Lives as long as the test.
class MessageHost final : public BorrowedInterface<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override
    {
        Steinberg::Vst::String128 ours = { 'h', 'o', 's', 't', 0 };
        std::copy (std::begin (ours), std::end (ours), name);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classId, Steinberg::TUID interfaceId, void** obj) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;
        if (! iidEqual (classId, Steinberg::Vst::IMessage::iid) || ! iidEqual (interfaceId, Steinberg::Vst::IMessage::iid))
        {
            *obj = nullptr;
            return Steinberg::kResultFalse;
        }
        *obj = static_cast<Steinberg::Vst::IMessage*> (new HostMessage());
        return Steinberg::kResultOk;
    }
};
