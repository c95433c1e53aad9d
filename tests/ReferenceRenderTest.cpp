#include <gtest/gtest.h>
#include "reference/ReferenceRenders.h"

// The processor's output over the reference table must stay exactly as recorded. The file is
// written by `trellion-reference hashes`; a change of sound that is meant goes with a new file
// and the reason in its commit.
TEST (ReferenceRenders, MatchTheRecordedHashes)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "the recorded hashes are of the Linux build's maths library";
#endif
    const auto file = juce::File (TRELLION_SOURCE_DIR).getChildFile ("tests/data/reference-renders.txt");
    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings();

    const auto cases = ReferenceRenders::checkedCases();
    ASSERT_EQ ((size_t) lines.size(), cases.size()) << "regenerate " << file.getFullPathName();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        const auto recorded = juce::StringArray::fromTokens (lines[(int) i], " ", "");
        ASSERT_EQ (recorded[0], c.name);
        EXPECT_EQ (juce::String::toHexString ((juce::int64) ReferenceRenders::hash (ReferenceRenders::render (c))), recorded[1]) << c.name;
    }
}
