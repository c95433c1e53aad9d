#include "GuardedController.h"

#include <cmath>

using namespace Steinberg;
using FUnknownPrivate::iidEqual;

GuardedController::GuardedController (Vst::IEditController& wrapped)
    : controller (wrapped)
{
    controller.addRef();
}

GuardedController::~GuardedController()
{
    controller.release();
}

tresult PLUGIN_API GuardedController::queryInterface (const TUID queried, void** obj)
{
    if (! (iidEqual (queried, FUnknown::iid) || iidEqual (queried, IPluginBase::iid) || iidEqual (queried, Vst::IEditController::iid)))
        return controller.queryInterface (queried, obj);
    *obj = static_cast<Vst::IEditController*> (this);
    addRef();
    return kResultOk;
}

tresult PLUGIN_API GuardedController::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    if (! std::isfinite (value))
        return kInvalidArgument;
    return controller.setParamNormalized (id, value);
}

// The rest is passed on as it is.
tresult PLUGIN_API GuardedController::initialize (FUnknown* context) { return controller.initialize (context); }
tresult PLUGIN_API GuardedController::terminate() { return controller.terminate(); }
tresult PLUGIN_API GuardedController::setComponentState (IBStream* state) { return controller.setComponentState (state); }
tresult PLUGIN_API GuardedController::setState (IBStream* state) { return controller.setState (state); }
tresult PLUGIN_API GuardedController::getState (IBStream* state) { return controller.getState (state); }
int32 PLUGIN_API GuardedController::getParameterCount() { return controller.getParameterCount(); }
tresult PLUGIN_API GuardedController::getParameterInfo (int32 paramIndex, Vst::ParameterInfo& info) { return controller.getParameterInfo (paramIndex, info); }
tresult PLUGIN_API GuardedController::getParamStringByValue (Vst::ParamID id, Vst::ParamValue valueNormalized, Vst::String128 string) { return controller.getParamStringByValue (id, valueNormalized, string); }
tresult PLUGIN_API GuardedController::getParamValueByString (Vst::ParamID id, Vst::TChar* string, Vst::ParamValue& valueNormalized) { return controller.getParamValueByString (id, string, valueNormalized); }
Vst::ParamValue PLUGIN_API GuardedController::normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue valueNormalized) { return controller.normalizedParamToPlain (id, valueNormalized); }
Vst::ParamValue PLUGIN_API GuardedController::plainParamToNormalized (Vst::ParamID id, Vst::ParamValue plainValue) { return controller.plainParamToNormalized (id, plainValue); }
Vst::ParamValue PLUGIN_API GuardedController::getParamNormalized (Vst::ParamID id) { return controller.getParamNormalized (id); }
tresult PLUGIN_API GuardedController::setComponentHandler (Vst::IComponentHandler* handler) { return controller.setComponentHandler (handler); }
IPlugView* PLUGIN_API GuardedController::createView (FIDString name) { return controller.createView (name); }
