#include <gtest/gtest.h>
#include "ParameterSnapshot.h"
#include "processor/PresetManager.h"

namespace
{
// Factory presets need no folder, but the manager makes one: keep it out of the documents.
struct FactoryPresetLibrary : ::testing::Test
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("trellion-factory-" + juce::Uuid().toString()); // unique: ctest runs tests in parallel processes
    PLTrellionAudioProcessor processor;
    PresetManager manager { processor, folder };
    void TearDown() override { folder.deleteRecursively(); }
};

// What a save writes for a parameter holding the value.
juce::String treeSpelling (float value)
{
    juce::ValueTree param ("PARAM");
    param.setProperty ("value", value, nullptr);
    return param.createXml()->getStringAttribute ("value");
}

// "83.87", "-12.5", "0.3": a plain number with one or two decimals.
bool isShortDecimal (const juce::String& text)
{
    const auto digits = text.trimCharactersAtStart ("-");
    const auto point = digits.indexOfChar ('.');
    const auto decimals = digits.length() - point - 1;
    return point > 0 && decimals >= 1 && decimals <= 2 && digits.removeCharacters (".").containsOnly ("0123456789");
}
} // namespace

TEST_F (FactoryPresetLibrary, TableHolds250EmbeddedTextsInListOrder)
{
    const auto& presets = manager.getFactoryPresets();
    ASSERT_EQ (presets.size(), 250u);
    EXPECT_EQ (presets.front().name, "1-Classic Eighths");
    EXPECT_EQ (presets[15].name, "16-Gate Eigth Groove");
    EXPECT_EQ (presets.back().name, "250-Layered Pattern");

    const auto names = manager.getFactoryPresetNames();
    for (int i = 0; i < 250; ++i)
    {
        const auto& p = presets[(size_t) i];
        EXPECT_EQ (names[i], p.name);
        EXPECT_TRUE (p.name.startsWith (juce::String (i + 1) + "-")) << p.name;
        EXPECT_GE (p.dataSize, 12319) << p.name;
        EXPECT_LE (p.dataSize, 14543) << p.name;
        EXPECT_EQ (p.data[p.dataSize], 0) << p.name;
    }
}

TEST_F (FactoryPresetLibrary, EveryEntryLoadsWithItsIndexAndValuesInRange)
{
    for (int index = 0; index < 250; ++index)
    {
        manager.loadFactoryPreset (index);
        ASSERT_EQ (manager.getCurrentPresetIndex(), index);
        EXPECT_EQ (manager.getCurrentPresetName(), manager.getFactoryPresets()[(size_t) index].name);
        EXPECT_EQ (getPlain (processor, "currentPresetIndex"), (float) index);
        for (const auto& spec : parameterTable)
        {
            const float v = getPlain (processor, spec.id);
            EXPECT_TRUE (std::isfinite (v) && v >= spec.minimum && v <= spec.maximum) << index << " " << spec.id << " " << v;
        }
    }
}

TEST_F (FactoryPresetLibrary, SampleEntriesSetWhatTheirNamesPromise)
{

    struct Case { int index; const char* id; float value; };
    const Case cases[] = {
        { 40, "pageNum", 2.0f },            // "41-LP Sweep"
        { 40, "lopassFreq", 20.0f },
        { 40, "lopassFreqRange", 2715.35546875f },
        { 1, "stutterSync", 0.0f },          // "2-Glitchy Triplet Chops": free stutter time
        { 0, "stutterTimeBpm", 13.0f },
        { 11, "gateMix", 100.0f },
        { 80, "currentPresetIndex", 80.0f }, // its text says -1; the load writes the index last
        { 100, "bitcrusherBit", 4.0f },
        { 56, "mix", 90.0f },
        { 173, "delayTime", 394.0f },        // stored as 394.4, snapped to the 1 ms step
    };
    for (const auto& c : cases)
    {
        manager.loadFactoryPreset (c.index);
        EXPECT_FLOAT_EQ (getPlain (processor, c.id), c.value) << c.index << " " << c.id;
    }

    // Two entries with the same settings written differently.
    manager.loadFactoryPreset (111);
    const auto first = snapshotParameters (processor);
    manager.loadFactoryPreset (112);
    auto second = snapshotParameters (processor);
    second[ParamIndex::currentPresetIndex] = first[ParamIndex::currentPresetIndex];
    EXPECT_EQ (first, second);
}

// Values are spelled as the parameter tree spells them, since a loaded text's spelling stays in
// the tree and goes on into saves; entries 111 to 250 may also use short two-decimal numbers.
TEST_F (FactoryPresetLibrary, EveryValueIsSpelledAsTheParameterTreeSpellsIt)
{
    // The spelling above is the one the tree writes (16 significant digits).
    const auto state = processor.parameters.copyState();
    for (const auto* id : { "delayFeedback", "lopassQ", "gateThreshold" })
        ASSERT_EQ (state.getChildWithProperty ("id", id).getProperty ("value").toString(),
                   treeSpelling (processor.parameters.getRawParameterValue (id)->load())) << id;
    ASSERT_EQ (treeSpelling (0.3f), "0.300000011920929");

    const auto& presets = manager.getFactoryPresets();
    for (size_t index = 0; index < presets.size(); ++index)
    {
        const auto& preset = presets[index];
        const auto xml = juce::parseXML (juce::String::fromUTF8 (preset.data, preset.dataSize));
        ASSERT_NE (xml, nullptr) << preset.name;
        for (const auto* param : xml->getChildIterator())
        {
            const auto text = param->getStringAttribute ("value");
            if (text != treeSpelling ((float) text.getDoubleValue()))
            {
                EXPECT_TRUE (index >= 110 && isShortDecimal (text)) << preset.name << ": " << param->getStringAttribute ("id") << "=" << text;
            }
        }
    }
}
