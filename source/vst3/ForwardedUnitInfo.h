/*
 * Lets a guard offer the wrapper's unit and program-list queries as its own. The constructor asks
 * the wrapped object once for IUnitInfo and keeps the answer in units. A guard deriving from this
 * tests units in its queryInterface, so it hands out IUnitInfo only when the wrapper has one.
 */
#pragma once

#include "Vst3Sdk.h"

// IUnitInfo of a guard (component or controller): every call goes to the wrapper's.
class ForwardedUnitInfo : public Steinberg::Vst::IUnitInfo
{
public:
    // The wrapper's IUnitInfo, or null when it has none (the guard then offers none).
    explicit ForwardedUnitInfo (Steinberg::FUnknown& wrapped);
    // Virtual because guards derive from it; destroying units drops the reference taken at
    // construction.
    virtual ~ForwardedUnitInfo() = default;

    // A host reaches these only through the IUnitInfo a guard hands out, so units is set whenever
    // they run.
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo (Steinberg::int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex, Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex, Steinberg::Vst::CString attributeId, Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex, Steinberg::int16 midiPitch, Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit (Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API getUnitByBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex, Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData (Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex, Steinberg::IBStream* data) override;

protected:
    // Protected so that a deriving guard's queryInterface can see whether it is null.
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units;
};
