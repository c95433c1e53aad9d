/*
 * Checks the values gathered for a render: the arguments are parsed into RenderOptions, then
 * PresetSource::collect fills a map of parameter ids to value strings and leaves a message in
 * error when it fails. One case reads a factory entry by its index, the other a preset file
 * written to a temporary location.
 */
#include <gtest/gtest.h>
#include "render/PresetSource.h"

namespace
{
bool collectFrom (const juce::StringArray& args, juce::StringPairArray& values, juce::String& error)
{
    RenderOptions options;
    // The && means collect runs only when parse has succeeded.
    return options.parse (args, error) && PresetSource::collect (options, values, error);
}
} // namespace

TEST (RenderPresetSource, FactoryEntryGivesItsValuesAndIndex)
{
    juce::StringPairArray values;
    juce::String error;
    ASSERT_TRUE (collectFrom ({ "--factory", "40" }, values, error)) << error;
    EXPECT_EQ (values["pageNum"], "2.0");
    EXPECT_EQ (values["lopassFreqRange"], "2715.35546875");
    EXPECT_EQ (values["currentPresetIndex"], "40");
    EXPECT_EQ (values.size(), 278);
}

TEST (RenderPresetSource, PresetFileGivesItsUsableValues)
{
    const auto file = juce::File::createTempFile (".trlp");
    file.replaceWithText ("<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/><PARAM id=\"gateMix\" value=\"nan\"/>"
                          "<PARAM id=\"futureKnob\" value=\"1.0\"/></PARAMETERS>");
    juce::StringPairArray values;
    juce::String error;
    ASSERT_TRUE (collectFrom ({ "--preset", file.getFullPathName() }, values, error)) << error;
    EXPECT_EQ (values["mix"], "42.0");
    // The nan value and the futureKnob id are both left out of the map.
    EXPECT_FALSE (values.containsKey ("gateMix"));
    EXPECT_FALSE (values.containsKey ("futureKnob"));
    // A preset read from a file gets the index -1.
    EXPECT_EQ (values["currentPresetIndex"], "-1");
    file.deleteFile();

    values.clear();
    // The file was deleted above, so this second read fails.
    EXPECT_FALSE (collectFrom ({ "--preset", file.getFullPathName() }, values, error));
    EXPECT_TRUE (error.contains ("cannot read"));
}
