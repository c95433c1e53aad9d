/*
 * Test fixture that makes a plugin's component and edit controller straight from the loaded
 * bundle's factory and wires them the way a host does. It queries the audio-processor and
 * connection-point interfaces, initializes both objects, connects the two points both ways and
 * installs an EditRecorder as the component handler. It then sets up processing at 44100 Hz with
 * 512-sample blocks and activates the component. Tests drive processBlock and componentState on
 * it. The destructor undoes these steps in reverse, each guarded by null checks or ready, so an
 * instance that stopped partway can still be destroyed.
 */
#pragma once

#include <gtest/gtest.h>
#include "BundleFactory.h"
#include "BundleHost.h"

// What the controller asks of the host: it records every edit it is sent.
struct EditRecorder final : Steinberg::Vst::IComponentHandler
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        // Answers only for IComponentHandler and FUnknown, handing out itself; any other interface
        // yields null and kNoInterface.
        const bool ours = Steinberg::FUnknownPrivate::iidEqual (queried, Steinberg::Vst::IComponentHandler::iid)
                       || Steinberg::FUnknownPrivate::iidEqual (queried, Steinberg::FUnknown::iid);
        *obj = ours ? this : nullptr;
        return ours ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    // Fixed counts: the recorder is a member of the fixture, not reference-counted, so it lives
    // exactly as long as the fixture.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue value) override
    {
        // Only non-finite values are counted; finite edits and the edited IDs are not recorded.
        nonFiniteEdits += std::isfinite (value) ? 0 : 1;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    int nonFiniteEdits = 0;
};

// A component and its edit controller made by the bundle's factory and connected the way a host
// makes and connects them, for a host's calls that JUCE's hosting does not pass on as they are.
// The bundle must already be loaded (by JUCE's hosting), which sets the module up.
class StraightInstance
{
public:
    // Any failed creation or query returns early and leaves ready false, so tests can check ready
    // before use.
    StraightInstance()
    {
        component = factory.create<Steinberg::Vst::IComponent> (kVstAudioEffectClass);
        controller = factory.create<Steinberg::Vst::IEditController> (kVstComponentControllerClass);
        if (component == nullptr || controller == nullptr)
            return;
        // Each successful queryInterface adds a reference, which the destructor releases.
        component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
        component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentConnection));
        controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerConnection));
        if (processor == nullptr || componentConnection == nullptr || controllerConnection == nullptr)
            return;
        component->initialize (nullptr);
        controller->initialize (nullptr);
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
        controller->setComponentHandler (&edits);

        // Real-time processing, 32-bit float samples, at most blockSize samples per call, 44100
        // Hz.
        Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize, 44100.0 };
        // ready holds only if setup and activation both succeed; it decides whether the destructor
        // stops processing.
        ready = processor->setupProcessing (setup) == Steinberg::kResultOk
             && component->setActive (true) == Steinberg::kResultOk;
        processor->setProcessing (true);
    }

    ~StraightInstance()
    {
        if (ready)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }
        // The handler is cleared before the controller is terminated, so the controller keeps no
        // pointer into this fixture.
        if (controller != nullptr)
            controller->setComponentHandler (nullptr);
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }
        // The queried interfaces are released before the objects they came from are terminated and
        // released.
        for (auto* held : { static_cast<Steinberg::FUnknown*> (controllerConnection), static_cast<Steinberg::FUnknown*> (componentConnection),
                            static_cast<Steinberg::FUnknown*> (processor) })
            if (held != nullptr)
                held->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    // One block of silence, with the given changes (and the host's transport, when given).
    void processBlock (Steinberg::Vst::IParameterChanges* changes, bool playing, int length = blockSize,
                       const Steinberg::Vst::ProcessContext* transport = nullptr)
    {
        // Two channels of silence in and out; only the parameter changes and transport vary.
        juce::AudioBuffer<float> input (2, length), output (2, length);
        input.clear();
        output.clear();
        EXPECT_EQ (processStraight (*processor, input, output, 0, length, changes, playing, transport), Steinberg::kResultOk);
        // Even silent input must never produce NaN or infinity at the output.
        EXPECT_TRUE (allFinite (output));
    }

    juce::MemoryBlock componentState()
    {
        juce::MemoryBlock state;
        // The component's own saved state, read through the hosting helper; saving must succeed.
        EXPECT_TRUE (HostedPlugin::saveComponentState (*component, state));
        return state;
    }

    static constexpr int blockSize = 512;
    bool ready = false;
    EditRecorder edits;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;

private:
    BundleFactory factory;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
};
