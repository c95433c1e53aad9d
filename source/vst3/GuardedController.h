#pragma once

#include "ForwardedUnitInfo.h"
#include "GuardedConnection.h"
#include "ReferenceCount.h"

// Stands between the host and JUCE's VST3 edit controller (the wrapper from Debian's JUCE that is
// compiled into the module) and refuses a normalised value that is not a finite number: the
// wrapper's controller would store a NaN as the value it reports back to the host and pass it
// on to the parameter's listeners, and it clamps an infinity to an end of the range, which moves
// the parameter. Such a value leaves the parameter as it was.
// The guard is one object to the host: it offers each of the wrapper's interfaces as its own and
// passes the calls on, so that no road to IEditController, whichever interface a host starts
// from, skips the refusal. The SDK's FObject class, which the wrapper also answers for, is a class
// of the wrapper's build rather than an interface, and is not offered.
class GuardedController final : public Steinberg::Vst::IEditController,
                                public Steinberg::Vst::IEditController2,
                                public Steinberg::Vst::IMidiMapping,
                                public Steinberg::Vst::ChannelContext::IInfoListener,
                                public Steinberg::IDependent,
                                public GuardedConnection,
                                public ForwardedUnitInfo
{
public:
    // Takes a reference of its own to the wrapper's controller, made of the factory's class classId.
    GuardedController (Steinberg::Vst::IEditController& wrapped, Steinberg::FIDString classId);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return references.add(); }
    Steinberg::uint32 PLUGIN_API release() override { return references.release (this); }

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo (Steinberg::int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized, Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string, Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;

    Steinberg::tresult PLUGIN_API setKnobMode (Steinberg::Vst::KnobMode mode) override;
    Steinberg::tresult PLUGIN_API openHelp (Steinberg::TBool onlyCheck) override;
    Steinberg::tresult PLUGIN_API openAboutBox (Steinberg::TBool onlyCheck) override;

    Steinberg::tresult PLUGIN_API getMidiControllerAssignment (Steinberg::int32 busIndex, Steinberg::int16 channel, Steinberg::Vst::CtrlNumber midiControllerNumber, Steinberg::Vst::ParamID& id) override;

    Steinberg::tresult PLUGIN_API setChannelContextInfos (Steinberg::Vst::IAttributeList* list) override;

    void PLUGIN_API update (Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

private:
    // The address JUCE's controller sends its component: that of the object with which it
    // answers its own class ID. Zero when it answers none.
    static Steinberg::int64 addressOf (Steinberg::Vst::IEditController& wrapped, Steinberg::FIDString classId);

    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController2> controller2;
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> midiMapping;
    Steinberg::FUnknownPtr<Steinberg::Vst::ChannelContext::IInfoListener> infoListener;
    Steinberg::FUnknownPtr<Steinberg::IDependent> dependent;
    ReferenceCount references;
};
