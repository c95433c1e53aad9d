#include <gtest/gtest.h>
#include <functional>
#include <map>
#include "BundleHost.h"
#include "StraightInstance.h"
#include "render/CraftedState.h"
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

    // The state with its private section replaced.
    juce::MemoryBlock withSection (const juce::MemoryBlock& section) const { return CraftedState::withSection (bytes, section); }

    std::unique_ptr<juce::AudioPluginInstance> source;
    juce::MemoryBlock bytes;
};

juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// JUCE's section as the wrapper writes it, with the bypass flag as given.
juce::MemoryBlock bypassSection (bool on)
{
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", on, nullptr);
    return treeBytes (privateData);
}

// The bypass flag the component saved in its state; off when its section holds none.
bool bypassOf (const juce::MemoryBlock& state)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    const auto available = state.getSize() - 23;
    juce::uint64 sectionBytes = 0;
    std::memcpy (&sectionBytes, bytes + available, 8);
    sectionBytes = juce::ByteOrder::swapIfBigEndian (sectionBytes);
    const auto section = juce::ValueTree::readFromData (bytes + available - sectionBytes, (size_t) sectionBytes);
    return (bool) section.getProperty ("Bypass", false);
}

// The state with its parameter document edited and written again; JUCE's section after it as saved.
juce::MemoryBlock withDocument (const juce::MemoryBlock& state, const std::function<void (juce::XmlElement&)>& edit)
{
    auto document = documentOf (state);
    const auto containerBytes = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4) + 9;
    edit (*document);
    juce::MemoryBlock edited;
    ParameterDocument::writeContainer (*document, edited);
    edited.append (static_cast<const char*> (state.getData()) + containerBytes, state.getSize() - containerBytes);
    return edited;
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
    auto withMixValue = [&good] (const char* text)
    {
        return withDocument (good, [text] (juce::XmlElement& document) { document.getChildByAttribute ("id", "mix")->setAttribute ("value", text); });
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

namespace
{
// Every parameter's value in a component state, by ID, whatever the order of the elements.
std::map<juce::String, double> valuesOf (const juce::MemoryBlock& state)
{
    std::map<juce::String, double> values;
    if (auto document = documentOf (state))
        for (auto* element : document->getChildIterator())
            values[element->getStringAttribute ("id")] = element->getDoubleAttribute ("value");
    return values;
}

juce::MemoryBlock cut (const juce::MemoryBlock& state, size_t bytes)
{
    return juce::MemoryBlock (state.getData(), state.getSize() - bytes);
}

// A state saved with the bypass on, whole or damaged after our block.
struct BypassCase { juce::String name; juce::MemoryBlock state; bool loads; };

// In a fresh instance (bypass off): our parameters load either way; whole, the state loads
// with its bypass on; damaged, it is reported and the bypass stays off.
void expectLoadedOrReported (const juce::MemoryBlock& savedParameters, const BypassCase& c, StraightInstance& instance)
{
    ASSERT_FALSE (bypassOf (instance.componentState()));
    EXPECT_EQ (setState (*instance.component, c.state), c.loads ? kResultOk : kResultFalse);
    const auto after = instance.componentState();
    EXPECT_TRUE (holdsSameParameters (after, savedParameters));
    EXPECT_EQ (bypassOf (after), c.loads);
}
} // namespace

// After our block comes one whole trailer of JUCE's or nothing. Anything else is damage that
// JUCE would mostly not even find, leaving the saved bypass unread: our parameters still load,
// the bypass stays as it was, and the host hears that the state did not load whole.
TEST (Vst3Guard, AnythingButOneWholeTrailerAfterOurBlockIsReported)
{
    SavedState saved;
    ASSERT_FALSE (saved.bytes.isEmpty());
    const auto bypassed = saved.withSection (bypassSection (true));
    const auto size = bypassed.getSize();
    const auto ownBlock = *ParameterDocument::containerSize (bypassed.getData(), size);
    auto caseChanged = [&bypassed, size] (size_t fromEnd)
    {
        auto state = bypassed;
        const auto c = state[(int) (size - fromEnd)];
        state[(int) (size - fromEnd)] = (char) (juce::CharacterFunctions::isUpperCase ((juce::juce_wchar) c) ? c + 32 : c - 32);
        return state;
    };
    auto appended = [&bypassed] (size_t count, char byte)
    {
        auto state = bypassed;
        for (size_t i = 0; i < count; ++i)
            state.append (&byte, 1);
        return state;
    };
    juce::ValueTree misspelt ("JUCEPrivateData");
    misspelt.setProperty ("BYpass", true, nullptr);

    std::vector<BypassCase> cases = {
        { "as saved, bypass on", bypassed, true },
        { "Bypass spelt BYpass", saved.withSection (treeBytes (misspelt)), false },
        { "one byte appended", appended (1, 'x'), false },
        { "40 zero bytes appended", appended (40, 0), false },
        { "the zero alone after our block", cut (bypassed, size - ownBlock - 8), false },
    };
    for (int bytes : { 1, 8, 15, 16, 23, 24 })
        cases.push_back ({ "cut by " + juce::String (bytes), cut (bypassed, (size_t) bytes), false });
    for (int fromEnd : { 1, 8, 15 })
        cases.push_back ({ "identifier's case changed " + juce::String (fromEnd) + " from the end", caseChanged ((size_t) fromEnd), false });

    inFreshInstances (cases, [&saved] (const BypassCase& c, StraightInstance& instance) { expectLoadedOrReported (saved.bytes, c, instance); });
}

// What JUCE's section may hold: every kind of value JUCE writes, within the bounds that keep
// its reader linear; one past any bound and the section is dropped unread and reported. Two
// crafted shapes of some 2 MB that would cost JUCE's reader time in the square of their size:
// trailers stacked on one marker far below them, and a section of 200,000 distinct names.
TEST (Vst3Guard, PrivateSectionsAreHeldToWhatJuceWrites)
{
    SavedState saved;
    ASSERT_FALSE (saved.bytes.isEmpty());
    auto bypassOnWith = [] (const std::function<void (juce::ValueTree&)>& add)
    {
        juce::ValueTree root ("JUCEPrivateData");
        root.setProperty ("Bypass", true, nullptr);
        add (root);
        return treeBytes (root);
    };
    auto withValue = [&bypassOnWith] (const juce::var& value)
    {
        return bypassOnWith ([value] (juce::ValueTree& root) { root.setProperty ("extra", value, nullptr); });
    };
    auto arraysNested = [] (int depth)
    {
        juce::var value (1);
        for (int i = 0; i < depth; ++i)
            value = juce::var (juce::Array<juce::var> { value });
        return value;
    };
    auto withProperties = [&bypassOnWith] (int count) // Bypass among them
    {
        return bypassOnWith ([count] (juce::ValueTree& root) { for (int i = 1; i < count; ++i) root.setProperty ("p" + juce::String (i), i, nullptr); });
    };
    auto withChildren = [&bypassOnWith] (int count)
    {
        return bypassOnWith ([count] (juce::ValueTree& root) { for (int i = 0; i < count; ++i) root.appendChild (juce::ValueTree ("child"), nullptr); });
    };
    auto childrenNested = [&bypassOnWith] (int depth)
    {
        return bypassOnWith ([depth] (juce::ValueTree& root) {
            auto parent = root;
            for (int i = 0; i < depth; ++i)
            {
                juce::ValueTree child ("level");
                parent.appendChild (child, nullptr);
                parent = child;
            }
        });
    };
    auto ofBytes = [&bypassOnWith] (size_t wanted)
    {
        auto padded = [&bypassOnWith] (size_t padding) { return bypassOnWith ([padding] (juce::ValueTree& root) { root.setProperty ("pad", juce::MemoryBlock (padding), nullptr); }); };
        return padded (60000 + wanted - padded (60000).getSize());
    };
    const std::uint8_t someBytes[] = { 0, 1, 2, 255 };

    // Our block, the zero, 600 kB of 'A', then 60,000 trailers whose sizes all point at that zero.
    const auto stacked = CraftedState::stackedTrailers (saved.bytes, 600000, 60000);
    ASSERT_GT (stacked.getSize(), 1900000u);
    const auto manyNames = saved.withSection (CraftedState::sectionOfManyNames (200000));
    ASSERT_GT (manyNames.getSize(), 1900000u);

    const BypassCase cases[] = {
        { "an int", saved.withSection (withValue (7)), true },
        { "an int64", saved.withSection (withValue ((juce::int64) 1 << 40)), true },
        { "a double", saved.withSection (withValue (0.25)), true },
        { "a bool", saved.withSection (withValue (false)), true },
        { "a string", saved.withSection (withValue ("text")), true },
        { "an empty string", saved.withSection (withValue (juce::String())), true },
        { "void", saved.withSection (withValue (juce::var())), true },
        { "binary", saved.withSection (withValue (juce::MemoryBlock (someBytes, sizeof (someBytes)))), true },
        { "empty binary", saved.withSection (withValue (juce::MemoryBlock())), true },
        { "arrays nested 16 deep", saved.withSection (withValue (arraysNested (16))), true },
        { "arrays nested 17 deep", saved.withSection (withValue (arraysNested (17))), false },
        { "64 properties", saved.withSection (withProperties (64)), true },
        { "65 properties", saved.withSection (withProperties (65)), false },
        { "64 children", saved.withSection (withChildren (64)), true },
        { "65 children", saved.withSection (withChildren (65)), false },
        { "children nested 16 deep", saved.withSection (childrenNested (16)), true },
        { "children nested 17 deep", saved.withSection (childrenNested (17)), false },
        { "a section of 64 kB", saved.withSection (ofBytes (64 << 10)), true },
        { "a section of 64 kB and a byte", saved.withSection (ofBytes ((64 << 10) + 1)), false },
        { "Bypass as an int", saved.withSection (bypassOnWith ([] (juce::ValueTree& root) { root.setProperty ("Bypass", 1, nullptr); })), false },
        { "stacked trailers, 2 MB", stacked, false },
        { "200,000 names, 2 MB", manyNames, false },
    };

    inFreshInstances (cases, [&saved] (const BypassCase& c, StraightInstance& instance) { expectLoadedOrReported (saved.bytes, c, instance); });
}

// A document need not name every parameter nor give every PARAM a value: by its own rules a
// parameter it leaves out keeps its value (a state from a version with other parameters, a preset
// without "currentPresetIndex") and a PARAM without a value gives the default. Such states load.
TEST (Vst3Guard, DocumentsThatLeaveParametersOutLoad)
{
    SavedState saved;
    ASSERT_FALSE (saved.bytes.isEmpty());
    const auto savedValues = valuesOf (saved.bytes);
    ASSERT_EQ (savedValues.at ("mix"), 37.0);

    auto leavingOut = [] (std::function<bool (const juce::XmlElement&)> leftOut)
    {
        return [leftOut] (juce::XmlElement& document) {
            document.getChildByAttribute ("id", "output")->setAttribute ("value", -12.0);
            for (int i = document.getNumChildElements(); --i >= 0;)
                if (leftOut (*document.getChildElement (i)))
                    document.removeChildElement (document.getChildElement (i), true);
        };
    };
    auto named = [] (const char* id) { return [id] (const juce::XmlElement& e) { return e.getStringAttribute ("id") == id; }; };
    // Ten elements, none of them output's.
    juce::StringArray ten;
    for (auto& [id, value] : savedValues)
        if (id != "output" && ten.size() < 10)
            ten.add (id);

    struct Case { const char* name; std::function<void (juce::XmlElement&)> edit; std::map<juce::String, double> changed; };
    const Case cases[] = {
        { "currentPresetIndex left out", leavingOut (named ("currentPresetIndex")), {} },
        { "mix left out", leavingOut (named ("mix")), {} },
        { "ten left out", leavingOut ([&ten] (const juce::XmlElement& e) { return ten.contains (e.getStringAttribute ("id")); }), {} },
        { "mix without a value", [&leavingOut] (juce::XmlElement& document) {
              leavingOut ([] (const juce::XmlElement&) { return false; }) (document);
              document.getChildByAttribute ("id", "mix")->removeAttribute ("value");
          }, { { "mix", 100.0 } } },
    };

    // Each instance holds the saved state first, so that a value kept is told from a default.
    inFreshInstances (cases, [&] (const Case& c, StraightInstance& instance) {
        ASSERT_EQ (setState (*instance.component, saved.bytes), kResultOk);
        EXPECT_EQ (setState (*instance.component, withDocument (saved.bytes, c.edit)), kResultOk);
        auto expected = savedValues;
        expected["output"] = -12.0;
        for (auto& [id, value] : c.changed)
            expected[id] = value;
        EXPECT_EQ (valuesOf (instance.componentState()), expected);
    });
}
