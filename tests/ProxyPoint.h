#pragma once

#include "Vst3Interfaces.h"
#include "vst3/BorrowedInterface.h"

// A host's connection point standing in for one side (a proxy, as some hosts connect the
// component and the controller): the messages the other side sends it go on to that side's
// point, once the host has named it. It keeps the last controller address it passed on, which
// a host can read. Lives as long as the test.
class ProxyPoint final : public BorrowedInterface<Steinberg::Vst::IConnectionPoint>
{
public:
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override
    {
        if (message != nullptr && message->getAttributes() != nullptr)
            message->getAttributes()->getInt ("JuceVST3EditController", controllerAddress);
        return side != nullptr ? side->notify (message) : Steinberg::kResultFalse;
    }

    Steinberg::Vst::IConnectionPoint* side = nullptr;
    Steinberg::int64 controllerAddress = 0;
};
