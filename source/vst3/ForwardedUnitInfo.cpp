/*
 * Implements IUnitInfo by passing each call on to units. Calls that return a count or an id go
 * through GuardedCall::value, and calls that return a tresult go through GuardedCall::result. The
 * arguments are captured by reference, so output parameters such as info, name and unitId are
 * written by the implementation behind units straight into the caller's storage.
 */
#include "ForwardedUnitInfo.h"

#include "GuardedCall.h"

using namespace Steinberg;

// units is built from the address of wrapped, so wrapped must outlive this object.
ForwardedUnitInfo::ForwardedUnitInfo (FUnknown& wrapped)
    : units (&wrapped)
{
}

// GuardedCall::value returns the count from units->getUnitCount().
int32 PLUGIN_API ForwardedUnitInfo::getUnitCount() { return GuardedCall::value ([&] { return units->getUnitCount(); }); }
tresult PLUGIN_API ForwardedUnitInfo::getUnitInfo (int32 unitIndex, Vst::UnitInfo& info) { return GuardedCall::result ([&] { return units->getUnitInfo (unitIndex, info); }); }
int32 PLUGIN_API ForwardedUnitInfo::getProgramListCount() { return GuardedCall::value ([&] { return units->getProgramListCount(); }); }
tresult PLUGIN_API ForwardedUnitInfo::getProgramListInfo (int32 listIndex, Vst::ProgramListInfo& info) { return GuardedCall::result ([&] { return units->getProgramListInfo (listIndex, info); }); }
// name is a caller-owned String128 buffer, filled by the call it is passed to.
tresult PLUGIN_API ForwardedUnitInfo::getProgramName (Vst::ProgramListID listId, int32 programIndex, Vst::String128 name) { return GuardedCall::result ([&] { return units->getProgramName (listId, programIndex, name); }); }
tresult PLUGIN_API ForwardedUnitInfo::getProgramInfo (Vst::ProgramListID listId, int32 programIndex, Vst::CString attributeId, Vst::String128 attributeValue) { return GuardedCall::result ([&] { return units->getProgramInfo (listId, programIndex, attributeId, attributeValue); }); }
tresult PLUGIN_API ForwardedUnitInfo::hasProgramPitchNames (Vst::ProgramListID listId, int32 programIndex) { return GuardedCall::result ([&] { return units->hasProgramPitchNames (listId, programIndex); }); }
tresult PLUGIN_API ForwardedUnitInfo::getProgramPitchName (Vst::ProgramListID listId, int32 programIndex, int16 midiPitch, Vst::String128 name) { return GuardedCall::result ([&] { return units->getProgramPitchName (listId, programIndex, midiPitch, name); }); }
Vst::UnitID PLUGIN_API ForwardedUnitInfo::getSelectedUnit() { return GuardedCall::value ([&] { return units->getSelectedUnit(); }); }
// The unit id is passed on unchanged; the tresult comes back through GuardedCall::result.
tresult PLUGIN_API ForwardedUnitInfo::selectUnit (Vst::UnitID unitId) { return GuardedCall::result ([&] { return units->selectUnit (unitId); }); }
tresult PLUGIN_API ForwardedUnitInfo::getUnitByBus (Vst::MediaType type, Vst::BusDirection dir, int32 busIndex, int32 channel, Vst::UnitID& unitId) { return GuardedCall::result ([&] { return units->getUnitByBus (type, dir, busIndex, channel, unitId); }); }
// The stream pointer is handed over as received and is not read here.
tresult PLUGIN_API ForwardedUnitInfo::setUnitProgramData (int32 listOrUnitId, int32 programIndex, IBStream* data) { return GuardedCall::result ([&] { return units->setUnitProgramData (listOrUnitId, programIndex, data); }); }
