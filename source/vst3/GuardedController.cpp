/*
 * Refuses non-finite parameter values and passes every other call of the host's on to JUCE's
 * controller. The constructor queries the wrapper once for each optional interface, keeping null
 * where it has none, and registers the connection base under the address that addressOf finds.
 * queryInterface then offers an interface only where that pointer is set. Each forwarded call runs
 * inside GuardedCall, so an exception becomes kOutOfMemory, kInternalError, or a zero or null
 * value.
 */
#include "GuardedController.h"

#include <cmath>
#include "GuardAnswer.h"
#include "GuardedCall.h"

using namespace Steinberg;

// GuardedConnection is built first, which is why addressOf is static and reads only wrapped. Each
// FUnknownPtr member then asks wrapped for its own interface and stays null when the wrapper
// answers none.
GuardedController::GuardedController (Vst::IEditController& wrapped, FIDString classId)
    : GuardedConnection (wrapped, addressOf (wrapped, classId)),
      ForwardedUnitInfo (wrapped),
      controller (&wrapped),
      controller2 (&wrapped),
      midiMapping (&wrapped),
      infoListener (&wrapped),
      dependent (&wrapped)
{
}

int64 GuardedController::addressOf (Vst::IEditController& wrapped, FIDString classId)
{
    FUnknown* self = nullptr;
    // Asks with the class ID as though it were an interface ID. A null classId, a refusal or a
    // null object all give zero.
    if (classId == nullptr || wrapped.queryInterface (classId, reinterpret_cast<void**> (&self)) != kResultOk || self == nullptr)
        return 0;
    // Drops at once the reference that queryInterface added: only the number is kept.
    self->release();
    // Widened to int64 because that is the type in which notify reads a controller address from a
    // message attribute.
    return (int64) reinterpret_cast<intptr_t> (self);
}

tresult PLUGIN_API GuardedController::queryInterface (const TUID queried, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // FUnknown and IPluginBase are inherited along several bases, so they are reached through
    // IEditController to pick one. For example, a wrapper with no IMidiMapping leaves midiMapping
    // null, and a query for it falls through to kNoInterface.
    if (answerWith<FUnknown, Vst::IEditController> (this, queried, true, obj)
        || answerWith<IPluginBase, Vst::IEditController> (this, queried, true, obj)
        || answerWith<Vst::IEditController> (this, queried, true, obj)
        || answerWith<Vst::IEditController2> (this, queried, controller2 != nullptr, obj)
        || answerWith<Vst::IMidiMapping> (this, queried, midiMapping != nullptr, obj)
        || answerWith<Vst::ChannelContext::IInfoListener> (this, queried, infoListener != nullptr, obj)
        || answerWith<IDependent> (this, queried, dependent != nullptr, obj)
        || answerWith<Vst::IConnectionPoint> (this, queried, connection != nullptr, obj)
        || answerWith<Vst::IUnitInfo> (this, queried, units != nullptr, obj))
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API GuardedController::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    // std::isfinite rejects NaN, +inf and -inf alike. The check comes before GuardedCall, so the
    // wrapper is never called for any of them.
    if (! std::isfinite (value))
        return kInvalidArgument;
    return GuardedCall::result ([&] { return controller->setParamNormalized (id, value); });
}

// The rest is passed on as it is.
tresult PLUGIN_API GuardedController::initialize (FUnknown* context) { return GuardedCall::result ([&] { return controller->initialize (context); }); }
tresult PLUGIN_API GuardedController::terminate() { return GuardedCall::result ([&] { return controller->terminate(); }); }
tresult PLUGIN_API GuardedController::setComponentState (IBStream* state) { return GuardedCall::result ([&] { return controller->setComponentState (state); }); }
tresult PLUGIN_API GuardedController::setState (IBStream* state) { return GuardedCall::result ([&] { return controller->setState (state); }); }
tresult PLUGIN_API GuardedController::getState (IBStream* state) { return GuardedCall::result ([&] { return controller->getState (state); }); }
// On an exception the host sees zero parameters.
int32 PLUGIN_API GuardedController::getParameterCount() { return GuardedCall::value ([&] { return controller->getParameterCount(); }); }
tresult PLUGIN_API GuardedController::getParameterInfo (int32 paramIndex, Vst::ParameterInfo& info) { return GuardedCall::result ([&] { return controller->getParameterInfo (paramIndex, info); }); }
tresult PLUGIN_API GuardedController::getParamStringByValue (Vst::ParamID id, Vst::ParamValue valueNormalized, Vst::String128 string) { return GuardedCall::result ([&] { return controller->getParamStringByValue (id, valueNormalized, string); }); }
tresult PLUGIN_API GuardedController::getParamValueByString (Vst::ParamID id, Vst::TChar* string, Vst::ParamValue& valueNormalized) { return GuardedCall::result ([&] { return controller->getParamValueByString (id, string, valueNormalized); }); }
// These three answer 0.0 when the wrapper throws.
Vst::ParamValue PLUGIN_API GuardedController::normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue valueNormalized) { return GuardedCall::value ([&] { return controller->normalizedParamToPlain (id, valueNormalized); }); }
Vst::ParamValue PLUGIN_API GuardedController::plainParamToNormalized (Vst::ParamID id, Vst::ParamValue plainValue) { return GuardedCall::value ([&] { return controller->plainParamToNormalized (id, plainValue); }); }
Vst::ParamValue PLUGIN_API GuardedController::getParamNormalized (Vst::ParamID id) { return GuardedCall::value ([&] { return controller->getParamNormalized (id); }); }
tresult PLUGIN_API GuardedController::setComponentHandler (Vst::IComponentHandler* handler) { return GuardedCall::result ([&] { return controller->setComponentHandler (handler); }); }
// The host gets no view (null) when creating one throws.
IPlugView* PLUGIN_API GuardedController::createView (FIDString name) { return GuardedCall::value ([&] { return controller->createView (name); }); }
// controller2 is used without a null check because a host reaches this only through the
// IEditController2 that queryInterface hands out when controller2 is set. The same holds for the
// calls below and their pointers.
tresult PLUGIN_API GuardedController::setKnobMode (Vst::KnobMode mode) { return GuardedCall::result ([&] { return controller2->setKnobMode (mode); }); }
tresult PLUGIN_API GuardedController::openHelp (TBool onlyCheck) { return GuardedCall::result ([&] { return controller2->openHelp (onlyCheck); }); }
tresult PLUGIN_API GuardedController::openAboutBox (TBool onlyCheck) { return GuardedCall::result ([&] { return controller2->openAboutBox (onlyCheck); }); }
tresult PLUGIN_API GuardedController::getMidiControllerAssignment (int32 busIndex, int16 channel, Vst::CtrlNumber midiControllerNumber, Vst::ParamID& id) { return GuardedCall::result ([&] { return midiMapping->getMidiControllerAssignment (busIndex, channel, midiControllerNumber, id); }); }
tresult PLUGIN_API GuardedController::setChannelContextInfos (Vst::IAttributeList* list) { return GuardedCall::result ([&] { return infoListener->setChannelContextInfos (list); }); }
// update answers nothing, so an exception from it is swallowed and the host hears nothing of it.
void PLUGIN_API GuardedController::update (FUnknown* changedUnknown, int32 message) { GuardedCall::value ([&] { dependent->update (changedUnknown, message); }); }
