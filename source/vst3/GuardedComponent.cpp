#include "GuardedComponent.h"

#include <algorithm>
#include <vector>
#include "GuardAnswer.h"
#include "GuardedCall.h"
#include "PrivateDataTrailer.h"
#include "processor/ParameterDocument.h"
#include "processor/StateLoadOutcome.h"

#if defined(__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wshadow"
 #pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
#include <public.sdk/source/common/memorystream.h>
#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif

using namespace Steinberg;

GuardedComponent::GuardedComponent (Vst::IComponent& wrapped)
    : GuardedConnection (wrapped),
      ForwardedUnitInfo (wrapped),
      component (&wrapped),
      processor (&wrapped),
      contextRequirements (&wrapped)
{
}

tresult PLUGIN_API GuardedComponent::queryInterface (const TUID queried, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (answerWith<FUnknown, Vst::IComponent> (this, queried, true, obj)
        || answerWith<IPluginBase, Vst::IComponent> (this, queried, true, obj)
        || answerWith<Vst::IComponent> (this, queried, true, obj)
        || answerWith<Vst::IAudioProcessor> (this, queried, processor != nullptr, obj)
        || answerWith<Vst::IProcessContextRequirements> (this, queried, contextRequirements != nullptr, obj)
        || answerWith<Vst::IConnectionPoint> (this, queried, connection != nullptr, obj)
        || answerWith<Vst::IUnitInfo> (this, queried, units != nullptr, obj))
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API GuardedComponent::setState (IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    return GuardedCall::result ([&] { return loadState (*state); });
}

tresult GuardedComponent::loadState (IBStream& state)
{
    std::vector<char> bytes;
    if (state.seek (0, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return kResultFalse;
    for (;;)
    {
        constexpr int32 chunk = 1 << 16;
        const auto used = bytes.size();
        if (used > maxStateBytes)
            return kResultFalse;
        bytes.resize (used + chunk);
        int32 read = 0;
        state.read (bytes.data() + used, chunk, &read);
        bytes.resize (used + (size_t) std::max (0, std::min (read, chunk)));
        if (read <= 0)
            break;
    }

    // What follows our own block is the wrapper's: one trailer as it writes it, or nothing. Any
    // other ending is damage, whatever the wrapper would make of it (most of it the wrapper
    // would not even find, and it would leave the bypass as it was): it gets our block alone
    // and the host hears that the state did not load whole.
    const auto ownBlock = ParameterDocument::containerSize (bytes.data(), bytes.size());
    bool intact = false;
    size_t handed = 0;
    if (ownBlock.has_value())
    {
        const auto restBytes = bytes.size() - *ownBlock;
        intact = restBytes == 0 || PrivateDataTrailer::isWhole (bytes.data() + *ownBlock, restBytes);
        handed = intact ? bytes.size() : *ownBlock;
    }
    else
    {
        handed = PrivateDataTrailer::trustedSize (bytes.data(), bytes.size());
    }

    MemoryStream checked (bytes.data(), (TSize) handed);
    StateLoadOutcome::take();
    const auto result = component->setState (&checked);
    // The wrapper says it loaded whatever the plug-in made of the data; a host told so would
    // let the user save defaults over the project.
    const bool whole = StateLoadOutcome::take() == StateLoadOutcome::Result::whole && intact;
    return result == kResultOk && ! whole ? kResultFalse : result;
}

tresult PLUGIN_API GuardedComponent::setupProcessing (Vst::ProcessSetup& setup)
{
    // A setup that announces no samples at all (some hosts send one while scanning) would have
    // the wrapper prepare empty buffers for the blocks that follow: it keeps the size it has,
    // and blocks are cut to that, until a setup names a real one. One that announces more than
    // the plug-in prepares for has longer blocks cut to that.
    auto announced = setup;
    if (announced.maxSamplesPerBlock <= 0)
        announced.maxSamplesPerBlock = preparedSamples.load (std::memory_order_relaxed);
    announced.maxSamplesPerBlock = std::min (announced.maxSamplesPerBlock, maxPreparedSamples);
    return GuardedCall::result ([&] {
        const auto result = processor->setupProcessing (announced);
        if (result == kResultOk)
            preparedSamples.store (announced.maxSamplesPerBlock, std::memory_order_relaxed);
        return result;
    });
}

tresult PLUGIN_API GuardedComponent::process (Vst::ProcessData& data)
{
    return GuardedCall::result ([&] {
        const auto prepared = preparedSamples.load (std::memory_order_relaxed);
        // A negative count compares as a huge one: it goes to the splitter, which refuses it.
        if ((uint32) data.numSamples > (uint32) prepared)
            return splitter.process (*processor, data, prepared);
        if (data.inputParameterChanges == nullptr || ParameterChangesPiece::allFinite (*data.inputParameterChanges))
            return processor->process (data);

        // The whole block as one piece: its changes as they came, less the non-finite points.
        auto finite = data;
        wholeBlock = { 0, data.numSamples, true, true };
        finiteChanges.reset (data.inputParameterChanges, &wholeBlock);
        finite.inputParameterChanges = &finiteChanges;
        return processor->process (finite);
    });
}

// The rest is passed on as it is.
tresult PLUGIN_API GuardedComponent::initialize (FUnknown* context) { return GuardedCall::result ([&] { return component->initialize (context); }); }
tresult PLUGIN_API GuardedComponent::terminate() { return GuardedCall::result ([&] { return component->terminate(); }); }
tresult PLUGIN_API GuardedComponent::getControllerClassId (TUID classId) { return GuardedCall::result ([&] { return component->getControllerClassId (classId); }); }
tresult PLUGIN_API GuardedComponent::setIoMode (Vst::IoMode mode) { return GuardedCall::result ([&] { return component->setIoMode (mode); }); }
int32 PLUGIN_API GuardedComponent::getBusCount (Vst::MediaType type, Vst::BusDirection dir) { return GuardedCall::value ([&] { return component->getBusCount (type, dir); }); }
tresult PLUGIN_API GuardedComponent::getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) { return GuardedCall::result ([&] { return component->getBusInfo (type, dir, index, bus); }); }
tresult PLUGIN_API GuardedComponent::getRoutingInfo (Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo) { return GuardedCall::result ([&] { return component->getRoutingInfo (inInfo, outInfo); }); }
tresult PLUGIN_API GuardedComponent::activateBus (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state) { return GuardedCall::result ([&] { return component->activateBus (type, dir, index, state); }); }
tresult PLUGIN_API GuardedComponent::setActive (TBool state) { return GuardedCall::result ([&] { return component->setActive (state); }); }
tresult PLUGIN_API GuardedComponent::getState (IBStream* state) { return GuardedCall::result ([&] { return component->getState (state); }); }
tresult PLUGIN_API GuardedComponent::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns, Vst::SpeakerArrangement* outputs, int32 numOuts) { return GuardedCall::result ([&] { return processor->setBusArrangements (inputs, numIns, outputs, numOuts); }); }
tresult PLUGIN_API GuardedComponent::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arr) { return GuardedCall::result ([&] { return processor->getBusArrangement (dir, index, arr); }); }
tresult PLUGIN_API GuardedComponent::canProcessSampleSize (int32 symbolicSampleSize) { return GuardedCall::result ([&] { return processor->canProcessSampleSize (symbolicSampleSize); }); }
uint32 PLUGIN_API GuardedComponent::getLatencySamples() { return GuardedCall::value ([&] { return processor->getLatencySamples(); }); }
tresult PLUGIN_API GuardedComponent::setProcessing (TBool state) { return GuardedCall::result ([&] { return processor->setProcessing (state); }); }
uint32 PLUGIN_API GuardedComponent::getTailSamples() { return GuardedCall::value ([&] { return processor->getTailSamples(); }); }
uint32 PLUGIN_API GuardedComponent::getProcessContextRequirements() { return GuardedCall::value ([&] { return contextRequirements->getProcessContextRequirements(); }); }
