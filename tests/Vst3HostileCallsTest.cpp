#include <gtest/gtest.h>
#include "render/TestLoop.h"
#include "BundleFactory.h"
#include "BundleHost.h"
#include "MessageHost.h"
#include "ProxyPoint.h"
#include "StraightInstance.h"

// Calls a host may make that are legal in form but extreme or out of order, answered without a
// crash, an abort or undefined behaviour inside the bundle.
namespace
{
using namespace Steinberg;
using Context = Vst::ProcessContext;
constexpr auto int64Max = std::numeric_limits<int64>::max();
// The attribute in which JUCE's controller sends its component its address.
constexpr const char* controllerAttribute = "JuceVST3EditController";
} // namespace

// A block longer than the one prepared for goes to the wrapper in pieces whose transport is moved
// on by hand: clocks at the end of their range stay where they are, and times that would turn
// out infinite are not moved. Run under UndefinedBehaviorSanitizer by tools/ci/asan-vst3.sh.
TEST (Vst3HostileCalls, LongBlocksWithTransportsAtTheirExtremes)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);

    Context playing {};
    playing.state = Context::kPlaying | Context::kTempoValid | Context::kProjectTimeMusicValid | Context::kBarPositionValid | Context::kTimeSigValid;
    playing.sampleRate = 44100.0;
    playing.tempo = 120.0;
    playing.timeSigNumerator = playing.timeSigDenominator = 4;
    const auto with = [&playing] (auto change) { auto c = playing; change (c); return c; };
    struct Case { const char* name; Context transport; };
    const Case cases[] = {
        { "project time 100 samples short of the end", with ([] (Context& c) { c.projectTimeSamples = int64Max - 100; }) },
        { "continuous time at the end", with ([] (Context& c) { c.state |= Context::kContTimeValid; c.continousTimeSamples = int64Max; }) },
        { "system time at the end", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.systemTime = int64Max; }) },
        { "sample rate 1e-300, system time", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.sampleRate = 1e-300; }) },
        { "the least sample rate above zero, system time", with ([] (Context& c) { c.state |= Context::kSystemTimeValid; c.sampleRate = std::numeric_limits<double>::denorm_min(); }) },
        { "tempo 1e308", with ([] (Context& c) { c.tempo = 1e308; }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StraightInstance instance;
        ASSERT_TRUE (instance.ready);
        instance.processBlock (nullptr, true, 8 * StraightInstance::blockSize, &c.transport);
    }
}

namespace
{
// A component and an edit controller made by the bundle's factory and initialised with a host
// that makes messages, connected as each test says. A side can be released early, as a host
// that closes one before the other.
struct Pair
{
    Pair()
    {
        component = factory.create<Vst::IComponent> (kVstAudioEffectClass);
        controller = factory.create<Vst::IEditController> (kVstComponentControllerClass);
        if (component == nullptr || controller == nullptr)
            return;
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        ready = componentPoint != nullptr && controllerPoint != nullptr
             && component->initialize (&host) == kResultOk && controller->initialize (&host) == kResultOk;
    }

    ~Pair()
    {
        releaseController();
        releaseComponent();
    }

    void connectDirectly()
    {
        EXPECT_EQ (componentPoint->connect (controllerPoint), kResultOk);
        EXPECT_EQ (controllerPoint->connect (componentPoint), kResultOk);
    }

    // The controller sends its component its address through the host's proxy.
    void connectThroughProxies()
    {
        componentProxy.side = componentPoint;
        controllerProxy.side = controllerPoint;
        EXPECT_EQ (componentPoint->connect (&controllerProxy), kResultOk);
        EXPECT_EQ (controllerPoint->connect (&componentProxy), kResultOk);
    }

    // JUCE's controller shows the host parameters once it has found its component's processor.
    bool paired() { return controller->getParameterCount() > 0; }

    void releaseController() { release (controller, controllerPoint); }
    void releaseComponent() { release (component, componentPoint); }

    template <class Side>
    static void release (Side*& side, Vst::IConnectionPoint*& point)
    {
        if (side == nullptr)
            return;
        side->terminate();
        point->release();
        side->release();
        side = nullptr;
        point = nullptr;
    }

    MessageHost host;
    BundleFactory factory;
    ProxyPoint componentProxy, controllerProxy;
    bool ready = false;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
};

// Once asked of a guard, it handed out the wrapper's own connection point, and through it the
// unguarded controller.
constexpr Steinberg::TUID formerPrivateInterface = INLINE_UID (0xBA3C1EAE, 0xE09F477B, 0xA63C930D, 0x70773DD4);
} // namespace

// Through a host's proxies the controller's address reaches the component in a message, which
// JUCE's component believes; the guards find each other on their own when connected directly.
// Neither hands the host what stands behind it.
TEST (Vst3HostileCalls, ComponentAndControllerPairThroughProxiesAndDirectly)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    for (bool proxies : { true, false })
    {
        SCOPED_TRACE (proxies ? "through proxies" : "directly");
        Pair pair;
        ASSERT_TRUE (pair.ready);
        EXPECT_FALSE (pair.paired());
        proxies ? pair.connectThroughProxies() : pair.connectDirectly();
        EXPECT_TRUE (pair.paired());
        EXPECT_EQ (pair.componentProxy.controllerAddress != 0, proxies);
        for (auto* point : { pair.componentPoint, pair.controllerPoint })
        {
            void* answer = nullptr;
            EXPECT_EQ (point->queryInterface (formerPrivateInterface, &answer), kNoInterface);
        }
    }
}

// JUCE's component reads its controller's address from any message while it has none (before
// it is connected, after it is disconnected) and calls what it names; its controller reads the
// attributes of a text message. A message without attributes, or naming anything but a
// controller of this module's that the host holds (a number, a controller the host has
// released), is refused, and the component then pairs as it would have.
TEST (Vst3HostileCalls, MessagesNamingNoLiveControllerAreRefused)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    // A controller the host has released, which its component still holds: no other object
    // can take its address while the test runs.
    Pair earlier;
    ASSERT_TRUE (earlier.ready);
    earlier.connectThroughProxies();
    const auto released = earlier.componentProxy.controllerAddress;
    ASSERT_NE (released, 0);
    earlier.releaseController();

    enum class To { component, controller };
    struct Case { const char* name; To to; const char* id; bool attributes; int64 address; };
    const Case cases[] = {
        { "no attributes", To::component, controllerAttribute, false, 0 },
        { "no attributes, any message", To::component, "Anything", false, 0 },
        { "a text message without attributes", To::controller, "TextMessage", false, 0 },
        { "address 0x1", To::component, controllerAttribute, true, 0x1 },
        { "address 0x41414141", To::component, controllerAttribute, true, 0x41414141 },
        { "address 0x41414141 in another message", To::component, "Anything", true, 0x41414141 },
        { "the address of a controller the host released", To::component, controllerAttribute, true, released },
    };
    for (bool disconnected : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (disconnected ? ", after disconnecting" : ", before connecting"));
            Pair pair;
            ASSERT_TRUE (pair.ready);
            if (disconnected)
            {
                pair.connectDirectly();
                EXPECT_EQ (pair.componentPoint->disconnect (pair.controllerPoint), kResultOk);
                EXPECT_EQ (pair.controllerPoint->disconnect (pair.componentPoint), kResultOk);
            }
            const IPtr<HostMessage> message (new HostMessage (c.attributes), false);
            message->setMessageID (c.id);
            if (c.attributes)
                message->setInt (controllerAttribute, c.address);
            auto* point = c.to == To::component ? pair.componentPoint : pair.controllerPoint;
            EXPECT_EQ (point->notify (message), kInvalidArgument);
            if (! disconnected)
            {
                pair.connectThroughProxies();
                EXPECT_TRUE (pair.paired());
            }
        }
}

// A host may release one side before it disconnects the other from it: the guard disconnects
// from what it connected to without asking the released point anything (AddressSanitizer's
// build: tools/ci/asan-vst3.sh). JUCE's controller then lets go of its component.
TEST (Vst3HostileCalls, DisconnectingFromAReleasedPeer)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    for (bool controllerGoesFirst : { true, false })
    {
        SCOPED_TRACE (controllerGoesFirst ? "the controller released" : "the component released");
        Pair pair;
        ASSERT_TRUE (pair.ready);
        pair.connectDirectly();
        if (controllerGoesFirst)
        {
            auto* gone = pair.controllerPoint;
            pair.releaseController();
            EXPECT_EQ (pair.componentPoint->disconnect (gone), kResultOk);
        }
        else
        {
            auto* gone = pair.componentPoint;
            pair.releaseComponent();
            EXPECT_EQ (pair.controllerPoint->disconnect (gone), kResultOk);
        }
    }
}

// A setup for blocks of 2^28 samples or more had JUCE's wrapper throw std::bad_alloc for its
// buffers, and the host abort. It is prepared for what the plug-in affords, and a long block
// after it sounds to the bit as the same audio in blocks of 512.
TEST (Vst3HostileCalls, HugeBlockSizesAreCappedAndLongBlocksStillSoundTheSame)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    const auto input = makeTestLoop (44100.0, 120.0, 2);
    ASSERT_GT (input.getNumSamples(), 2 * 65536);
    // Repeats that start and stop within the pieces and across them.
    std::vector<std::pair<Vst::ParamID, double>> settings;
    for (auto [id, value] : { std::pair { "stutterTimeBpm", 13.0f }, { "refreshTimeBpm", 19.0f } })
    {
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (*hosted, id));
        ASSERT_NE (parameter, nullptr) << id;
        ASSERT_TRUE (HostedPlugin::setParameter (*hosted, id, value));
        settings.push_back ({ (Vst::ParamID) parameter->getParameterID().getLargeIntValue(), parameter->getValue() });
    }
    auto render = [&input, &settings] (int32 announced, int blockSize)
    {
        StraightInstance instance;
        for (auto [id, value] : settings)
            EXPECT_EQ (instance.controller->setParamNormalized (id, value), kResultOk);
        auto in = input;
        juce::AudioBuffer<float> out (2, in.getNumSamples());
        out.clear();
        if (! instance.ready)
            return out;
        instance.processor->setProcessing (false);
        EXPECT_EQ (instance.component->setActive (false), kResultOk);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announced, 44100.0 };
        EXPECT_EQ (instance.processor->setupProcessing (setup), kResultOk);
        for (auto direction : { Vst::kInput, Vst::kOutput })
            instance.component->activateBus (Vst::kAudio, direction, 0, true);
        EXPECT_EQ (instance.component->setActive (true), kResultOk);
        instance.processor->setProcessing (true);
        for (int start = 0; start < in.getNumSamples(); start += blockSize)
            EXPECT_EQ (processStraight (*instance.processor, in, out, start, std::min (blockSize, in.getNumSamples() - start), nullptr, true), kResultOk);
        return out;
    };

    const auto reference = render (512, 512);
    EXPECT_TRUE (allFinite (reference));
    EXPECT_GT (reference.getRMSLevel (0, 0, reference.getNumSamples()), 0.01f);
    auto dry = input;
    dry.addFrom (0, 0, reference, 0, 0, dry.getNumSamples(), -1.0f);
    EXPECT_GT (dry.getRMSLevel (0, 0, dry.getNumSamples()), 0.01f) << "the repeats are not heard";
    for (int32 announced : { 1 << 28, std::numeric_limits<int32>::max() })
    {
        SCOPED_TRACE (announced);
        const auto whole = render (announced, input.getNumSamples());
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < whole.getNumSamples(); ++i)
                differing += whole.getSample (ch, i) != reference.getSample (ch, i) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
