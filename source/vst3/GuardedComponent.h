#pragma once

#include <atomic>
#include "BlockSplitter.h"
#include "ForwardedUnitInfo.h"
#include "GuardedConnection.h"
#include "ReferenceCount.h"

// Stands between the host and JUCE's VST3 component (the wrapper from Debian's JUCE that is
// compiled into the module) and keeps four kinds of input from reaching it that make it read or
// write outside its memory, stall, or tell the host something untrue:
//  - a state whose own block is followed by anything but one whole trailer of the wrapper's,
//    with a private section that reads as the wrapper's tree (a damaged project): the wrapper
//    gets our block alone, so the plug-in still restores its own parameters, and the host hears
//    that the state was not fully loaded; so it does when the plug-in refused its own block or
//    could not use a value it names, which the wrapper reports as loaded;
//  - a block longer than the host prepared the component for: the wrapper gets it in pieces of
//    the prepared size;
//  - a parameter change whose normalised value is not a finite number: the wrapper never sees
//    that point, so the parameter keeps its value and nothing shows or reports a NaN;
//  - a processing setup that announces no samples per block: the wrapper keeps the size it had;
//  - one that announces more than the plug-in can afford to prepare buffers for (the wrapper
//    would throw at 2^28 samples): it prepares maxPreparedSamples, and longer blocks are cut.
// No exception from the wrapper reaches the host (GuardedCall).
// The guard is one object to the host: it offers each of the wrapper's interfaces as its own and
// passes the calls on, so no query from any of them reaches the wrapper unguarded.
class GuardedComponent final : public Steinberg::Vst::IComponent,
                               public Steinberg::Vst::IAudioProcessor,
                               public Steinberg::Vst::IProcessContextRequirements,
                               public GuardedConnection,
                               public ForwardedUnitInfo
{
public:
    // Takes a reference of its own to the wrapper's component.
    explicit GuardedComponent (Steinberg::Vst::IComponent& wrapped);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return references.add(); }
    Steinberg::uint32 PLUGIN_API release() override { return references.release (this); }

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    Steinberg::tresult PLUGIN_API getControllerClassId (Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& inInfo, Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns, Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index, Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

private:
    // setState once the stream is known to be there.
    Steinberg::tresult loadState (Steinberg::IBStream& state);

    // Some 1.5 s at 44.1 kHz: more than any host's block, and a few megabytes of buffers.
    static constexpr Steinberg::int32 maxPreparedSamples = 65536;
    // A state is read whole before the wrapper sees any of it; none of ours comes near this.
    static constexpr size_t maxStateBytes = 256u << 20;

    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::FUnknownPtr<Steinberg::Vst::IProcessContextRequirements> contextRequirements;
    ReferenceCount references;
    // The wrapper prepares this many samples before a host sets anything up.
    std::atomic<Steinberg::int32> preparedSamples { 1024 };
    BlockSplitter splitter;
    // A block's parameter changes without their non-finite points, ready before processing.
    BlockPiece wholeBlock;
    ParameterChangesPiece finiteChanges;
};
