#include <gtest/gtest.h>
#include "BundleHost.h"
#include "StraightInstance.h"
#include "processor/ParameterDocument.h"

// The bundle's component and edit controller as a host meets them through the module's factory:
// one object each, whichever interface a host starts from; states that did not load said so;
// damaged states answered at once.
namespace
{
using namespace Steinberg;

struct Interface { const char* name; const TUID& iid; };

const Interface componentInterfaces[] = {
    { "FUnknown", FUnknown::iid }, { "IPluginBase", IPluginBase::iid }, { "IComponent", Vst::IComponent::iid },
    { "IAudioProcessor", Vst::IAudioProcessor::iid }, { "IConnectionPoint", Vst::IConnectionPoint::iid },
    { "IUnitInfo", Vst::IUnitInfo::iid }, { "IProcessContextRequirements", Vst::IProcessContextRequirements::iid },
};
const Interface controllerInterfaces[] = {
    { "FUnknown", FUnknown::iid }, { "IPluginBase", IPluginBase::iid }, { "IEditController", Vst::IEditController::iid },
    { "IEditController2", Vst::IEditController2::iid }, { "IConnectionPoint", Vst::IConnectionPoint::iid },
    { "IMidiMapping", Vst::IMidiMapping::iid }, { "IUnitInfo", Vst::IUnitInfo::iid },
    { "IInfoListener", Vst::ChannelContext::IInfoListener::iid }, { "IDependent", IDependent::iid },
};
// Interfaces of the other object, which neither road may answer.
const Interface strangers[] = { { "IEditController (of a component)", Vst::IEditController::iid }, { "IComponent (of a controller)", Vst::IComponent::iid } };

// The interface the object answers for iid, with the reference the answer carries released (the
// test holds the object itself meanwhile); null when it answers none.
void* ask (FUnknown& object, const TUID& iid)
{
    void* answer = nullptr;
    if (object.queryInterface (iid, &answer) != kResultOk)
        return nullptr;
    static_cast<FUnknown*> (answer)->release();
    return answer;
}

// For every pair (A, B): asking the object for A, then A for B, gives what asking the object for
// B gives; and FUnknown from any of them is the object's own.
template <size_t n>
void expectOneObject (FUnknown& object, const Interface (&offered)[n], const Interface& stranger)
{
    const auto* identity = ask (object, FUnknown::iid);
    ASSERT_NE (identity, nullptr);
    for (const auto& a : offered)
    {
        auto* viaA = static_cast<FUnknown*> (ask (object, a.iid));
        ASSERT_NE (viaA, nullptr) << a.name << " is not offered";
        EXPECT_EQ (ask (*viaA, FUnknown::iid), identity) << a.name;
        EXPECT_EQ (ask (*viaA, stranger.iid), nullptr) << a.name << " then " << stranger.name;
        for (const auto& b : offered)
            EXPECT_EQ (ask (*viaA, b.iid), ask (object, b.iid)) << a.name << " then " << b.name;
    }
}

Vst::ParamID vstIdOf (juce::AudioPluginInstance& hosted, const char* id)
{
    auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (HostedPlugin::findParameter (hosted, id));
    return parameter != nullptr ? (Vst::ParamID) parameter->getParameterID().getLargeIntValue() : 0;
}

tresult setState (Vst::IComponent& component, juce::MemoryBlock state)
{
    MemoryStream stream (state.getData(), (TSize) state.getSize());
    return component.setState (&stream);
}

// The parameter document at the front of a component state.
std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state)
{
    return ParameterDocument::readContainer (state.getData(), (int) state.getSize(), "PARAMETERS");
}

::testing::AssertionResult holdsSameParameters (const juce::MemoryBlock& state, const juce::MemoryBlock& expected)
{
    const auto held = documentOf (state), wanted = documentOf (expected);
    if (held == nullptr || wanted == nullptr)
        return ::testing::AssertionFailure() << "no parameter document";
    if (! held->isEquivalentTo (wanted.get(), false))
        return ::testing::AssertionFailure() << "holds " << held->toString().substring (0, 400);
    return ::testing::AssertionSuccess();
}

// A component state as the bundle saves it, with a few parameters away from their defaults.
struct SavedState
{
    SavedState()
    {
        source = loadBundle (512);
        if (source == nullptr)
            return;
        HostedPlugin::setParameter (*source, "mix", 37.0f);
        HostedPlugin::setParameter (*source, "output", -6.0f);
        HostedPlugin::setParameter (*source, "stutterTimeBpm", 13.0f);
        juce::MemoryBlock hostState;
        source->getStateInformation (hostState);
        bytes = componentStateOf (hostState);
    }

    // The state with its private section (the bytes between the 8-byte zero and the size field)
    // replaced, the size field telling the new section's size.
    juce::MemoryBlock withSection (const juce::MemoryBlock& section) const
    {
        const auto available = bytes.getSize() - 23;
        juce::uint64 sectionBytes = 0;
        std::memcpy (&sectionBytes, static_cast<const char*> (bytes.getData()) + available, 8);
        juce::MemoryOutputStream out;
        out.write (bytes.getData(), available - (size_t) juce::ByteOrder::swapIfBigEndian (sectionBytes));
        out << section;
        out.writeInt64 ((juce::int64) section.getSize());
        out.write ("JUCEPrivateData", 15);
        return out.getMemoryBlock();
    }

    std::unique_ptr<juce::AudioPluginInstance> source;
    juce::MemoryBlock bytes;
};

juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// Each case in a fresh instance of the built bundle, as a host gives each project its own.
template <typename Cases, typename Check>
void inFreshInstances (const Cases& cases, Check check)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StraightInstance instance;
        ASSERT_TRUE (instance.ready);
        check (c, instance);
    }
}
} // namespace

TEST (Vst3Guard, EveryInterfaceLeadsBackToTheGuard)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    StraightInstance instance;
    ASSERT_TRUE (instance.ready);
    {
        SCOPED_TRACE ("component");
        expectOneObject (*instance.component, componentInterfaces, strangers[0]);
    }
    {
        SCOPED_TRACE ("controller");
        expectOneObject (*instance.controller, controllerInterfaces, strangers[1]);
    }

    // The road a host took to the wrapper's own controller before: through its connection point.
    // The value is refused there as anywhere, and the host reads it back unchanged.
    const auto mix = vstIdOf (*hosted, "mix");
    ASSERT_EQ (instance.controller->setParamNormalized (mix, 0.25), kResultOk);
    auto* connection = static_cast<FUnknown*> (ask (*instance.controller, Vst::IConnectionPoint::iid));
    ASSERT_NE (connection, nullptr);
    auto* controller = static_cast<Vst::IEditController*> (ask (*connection, Vst::IEditController::iid));
    ASSERT_NE (controller, nullptr);
    EXPECT_NE (controller->setParamNormalized (mix, std::numeric_limits<double>::quiet_NaN()), kResultOk);
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (i, info), kResultOk);
        EXPECT_TRUE (std::isfinite (controller->getParamNormalized (info.id))) << i;
    }
    EXPECT_DOUBLE_EQ (controller->getParamNormalized (mix), 0.25);

    // Connected through the guards, the controller's edits still reach the processor.
    instance.processBlock (nullptr, false);
    const auto state = instance.componentState();
    const auto document = documentOf (state);
    ASSERT_NE (document, nullptr);
    EXPECT_NEAR (document->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 25.0, 1e-4);
}

// JUCE's section is a ValueTree named after it with one property, "Bypass"; damaged, it is
// dropped before JUCE reads it, our parameters still load, and the host hears that the state did
// not load whole.
TEST (Vst3Guard, DamagedPrivateSectionsAreDroppedAndReported)
{
    SavedState saved;
    ASSERT_FALSE (saved.bytes.isEmpty());
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", false, nullptr);
    const auto intact = treeBytes (privateData);
    const size_t countAt = 16; // the property count, after the type's 15 characters and their NUL
    ASSERT_EQ (intact[(int) countAt], 1);
    ASSERT_EQ (intact[(int) countAt + 1], 1);

    auto changed = [&intact] (std::initializer_list<std::pair<size_t, juce::uint8>> bytes)
    {
        auto section = intact;
        for (auto [at, value] : bytes)
            section[(int) at] = (char) value;
        return section;
    };
    auto nested = [] (int depth)
    {
        juce::ValueTree root ("JUCEPrivateData");
        root.setProperty ("Bypass", false, nullptr);
        auto parent = root;
        for (int i = 0; i < depth; ++i)
        {
            juce::ValueTree child ("level");
            parent.appendChild (child, nullptr);
            parent = child;
        }
        return treeBytes (root);
    };
    // The count's own first byte says how many bytes it takes: 2 to 4 read the property's name
    // as part of the count (4 is the flip a host met: some 1.9e9 properties).
    const auto countOf = [&] (juce::uint8 head) { return changed ({ { countAt, head } }); };
    const auto lastByte = intact.getSize() - 1; // the child count
    struct Case { const char* name; juce::MemoryBlock section; bool loads; };
    const Case cases[] = {
        { "intact", intact, true },
        { "nested children", nested (3), true },
        { "count taking 2 bytes", countOf (2), false },
        { "count taking 3 bytes", countOf (3), false },
        { "count taking 4 bytes", countOf (4), false },
        { "two properties", changed ({ { countAt + 1, 2 } }), false },
        { "four properties", changed ({ { countAt + 1, 4 } }), false },
        { "0x7fffffff properties", [&] { juce::MemoryOutputStream out; out.write (intact.getData(), countAt); out.writeCompressedInt (0x7fffffff); out.write (static_cast<const char*> (intact.getData()) + countAt + 2, intact.getSize() - countAt - 2); return out.getMemoryBlock(); }(), false },
        { "0x7fffffff children", [&] { juce::MemoryOutputStream out; out.write (intact.getData(), lastByte); out.writeCompressedInt (0x7fffffff); return out.getMemoryBlock(); }(), false },
        { "children nested 100 deep", nested (100), false },
        { "truncated inside the tree", juce::MemoryBlock (intact.getData(), intact.getSize() - 4), false },
        { "a string longer than the section", changed ({ { countAt + 10, 0x7f }, { countAt + 11, 5 } }), false },
    };

    inFreshInstances (cases, [&saved] (const Case& c, StraightInstance& instance) {
        EXPECT_EQ (setState (*instance.component, saved.withSection (c.section)), c.loads ? kResultOk : kResultFalse);
        EXPECT_TRUE (holdsSameParameters (instance.componentState(), saved.bytes));
        instance.processBlock (nullptr, true);
    });
}

// A state our own block did not load from, whole, is reported: a host told that it loaded lets
// the user save defaults over the project. What did load stays loaded.
TEST (Vst3Guard, StatesThatDidNotLoadWholeAreReported)
{
    SavedState saved;
    ASSERT_FALSE (saved.bytes.isEmpty());
    const auto& good = saved.bytes;
    const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (good.getData()) + 4);
    const auto containerBytes = (size_t) length + 9;

    auto withLength = [&good] (juce::uint32 value)
    {
        auto state = good;
        for (int i = 0; i < 4; ++i)
            state[4 + i] = (char) (value >> (8 * i));
        return state;
    };
    // Our block with mix's value replaced, JUCE's section after it as saved.
    auto withMixValue = [&good, containerBytes] (const char* text)
    {
        auto document = documentOf (good);
        document->getChildByAttribute ("id", "mix")->setAttribute ("value", text);
        juce::MemoryBlock state;
        ParameterDocument::writeContainer (*document, state);
        state.append (static_cast<const char*> (good.getData()) + containerBytes, good.getSize() - containerBytes);
        return state;
    };
    enum class Outcome { whole, partly, nothing };
    struct Case { juce::String name; juce::MemoryBlock state; Outcome outcome; };
    std::vector<Case> cases = {
        { "as saved", good, Outcome::whole },
        { "our block alone", juce::MemoryBlock (good.getData(), containerBytes), Outcome::whole },
        { "a value that is no number", withMixValue ("%7.0"), Outcome::partly },
        { "a crafted exponent", withMixValue ("9e569999694824219"), Outcome::partly },
    };
    for (auto value : { 0u, 1u, 0x80000000u, 0xffffffffu })
        cases.push_back ({ "length field " + juce::String::toHexString ((juce::int64) value), withLength (value), Outcome::nothing });
    // Twenty cuts, from nothing to our block short of the last character of its last element.
    const auto lastCut = containerBytes - 1 - std::strlen ("</PARAMETERS>") - 1;
    for (int i = 0; i < 20; ++i)
    {
        const auto cut = (size_t) i * lastCut / 19;
        cases.push_back ({ "cut to " + juce::String ((int) cut) + " bytes", juce::MemoryBlock (good.getData(), cut), Outcome::nothing });
    }

    inFreshInstances (cases, [&good] (const Case& c, StraightInstance& instance) {
        const auto before = instance.componentState();
        EXPECT_EQ (setState (*instance.component, c.state), c.outcome == Outcome::whole ? kResultOk : kResultFalse);
        const auto after = instance.componentState();
        if (c.outcome == Outcome::nothing)
            EXPECT_TRUE (holdsSameParameters (after, before));
        else if (c.outcome == Outcome::whole)
            EXPECT_TRUE (holdsSameParameters (after, good));
        else
        {
            // Everything but the damaged value came from the state; mix kept its value.
            auto expected = documentOf (good);
            ASSERT_NE (expected, nullptr);
            expected->getChildByAttribute ("id", "mix")->setAttribute ("value", documentOf (before)->getChildByAttribute ("id", "mix")->getStringAttribute ("value"));
            juce::MemoryBlock expectedState;
            ParameterDocument::writeContainer (*expected, expectedState);
            EXPECT_TRUE (holdsSameParameters (after, expectedState));
        }
    });
}

// A setup that announces no samples per block is accepted, as JUCE accepted it, and changes
// nothing: blocks go on being cut to the size the component had.
TEST (Vst3Guard, SetupWithoutABlockSizeKeepsThePreparedOne)
{
    auto hosted = loadBundle (StraightInstance::blockSize);
    ASSERT_NE (hosted, nullptr);
    for (int32 announced : { 0, -1, std::numeric_limits<int32>::min() })
    {
        SCOPED_TRACE (announced);
        StraightInstance instance;
        ASSERT_TRUE (instance.ready);
        instance.processor->setProcessing (false);
        ASSERT_EQ (instance.component->setActive (false), kResultOk);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announced, 44100.0 };
        EXPECT_EQ (instance.processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (instance.component->setActive (true), kResultOk);
        instance.processor->setProcessing (true);
        instance.processBlock (nullptr, true, StraightInstance::blockSize);
        instance.processBlock (nullptr, true, 8 * StraightInstance::blockSize);
    }
}
