/*
 * Tests how PresetManager saves, loads, names and steps through presets for a processor, using a
 * fresh scratch folder for each test. The fixture builds a processor and then a manager on a
 * two-level folder that does not exist yet. TearDown deletes the whole scratch root. Saves write
 * XML documents with the .trlp extension. Loads are checked against the ParameterDocument::Problem
 * each bad file should produce. observe() gathers the parameter values, the shown name, the index
 * and the folder, so a refused load can be shown to change none of them.
 */
#include <gtest/gtest.h>
#include "ParameterSnapshot.h"
#include "processor/ParameterDocument.h"
#include "processor/PresetManager.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
// A scratch preset folder per test, never the user's documents.
struct PresetManagerTest : ::testing::Test
{
    // The Uuid makes each fixture's root distinct. TearDown removes it again, so no file outlives
    // its test.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("trellion-presets-" + juce::Uuid().toString()); // unique: ctest runs tests in parallel processes
    // Neither level exists before SetUp. The first test checks that building the manager leaves
    // this path as a directory.
    juce::File folder = root.getChildFile ("nested").getChildFile ("PLTrellion Presets");
    PLTrellionAudioProcessor processor;
    // Built in SetUp, after the processor and folder members above have been initialised.
    std::unique_ptr<PresetManager> manager;

    void SetUp() override { manager = std::make_unique<PresetManager> (processor, folder); }
    // This also removes the nested preset folder and every file any test saved under root.
    void TearDown() override { root.deleteRecursively(); }

    // Everything a failed operation must leave alone.
    struct Observed
    {
        // Includes the currentPresetIndex parameter, which a refused load must not reset either.
        std::vector<float> values;
        juce::String name;
        int index;
        juce::File presetFolder;
        bool operator== (const Observed& o) const
        {
            return values == o.values && name == o.name && index == o.index && presetFolder == o.presetFolder;
        }
    };
    // The braces fill Observed in member order: values, name, index, folder.
    Observed observe() { return { snapshotParameters (processor), manager->getCurrentPresetName(), manager->getCurrentPresetIndex(), manager->getPresetFolder() }; }
};

// A load sets currentPresetIndex to -1 while a save keeps the host's value, so round-trip checks
// compare everything except that one element. The vector is taken by value, so the caller's copy
// is untouched.
std::vector<float> withoutPresetIndex (std::vector<float> values)
{
    values.erase (values.begin() + ParamIndex::currentPresetIndex);
    return values;
}
} // namespace

// A new manager shows "Default" at index -1, the same pair that selectDefaultPreset and
// out-of-range indices produce later.
TEST_F (PresetManagerTest, ConstructionCreatesTheFolderAndShowsDefault)
{
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (manager->getPresetFolder(), folder);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (manager->getCurrentPresetIndex(), -1);
    EXPECT_EQ (PresetManager::getDefaultPresetFolder(),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("PLTrellion Presets"));
}

TEST_F (PresetManagerTest, SaveThenLoadRestoresEveryValue)
{
    // Loading factory preset 4 first means the later save starts from a factory state with a
    // nonzero host index.
    manager->loadFactoryPreset (4);
    moveEveryParameter (processor);
    setPlain (processor, "currentPresetIndex", 4.0f);
    const auto saved = snapshotParameters (processor);

    // "Song A" has no extension, and the save appends .trlp. It also moves the preset folder to
    // the file's directory and clears the shown index to -1.
    ASSERT_TRUE (manager->savePresetToFile (root.getChildFile ("Song A")));
    EXPECT_TRUE (root.getChildFile ("Song A.trlp").existsAsFile());
    EXPECT_EQ (manager->getCurrentPresetName(), "Song A");
    EXPECT_EQ (manager->getCurrentPresetIndex(), -1);
    EXPECT_EQ (manager->getPresetFolder(), root);
    EXPECT_EQ (getPlain (processor, "currentPresetIndex"), 4.0f); // a save leaves the host's index alone

    // Moving every parameter to another value before loading makes a load that restored nothing
    // fail the comparison.
    moveEveryParameter (processor, 0.37f);
    manager->loadPresetFromFile (root.getChildFile ("Song A.trlp"));
    EXPECT_EQ (withoutPresetIndex (snapshotParameters (processor)), withoutPresetIndex (saved));
    // After a file load the host index reads -1, which is why the comparison above drops it.
    EXPECT_EQ (getPlain (processor, "currentPresetIndex"), -1.0f);
    EXPECT_EQ (manager->getCurrentPresetName(), "Song A");
}

// Pins the exact bytes: an XML declaration, a blank line, one indented PARAM element per
// parameter, and CRLF after every line.
TEST_F (PresetManagerTest, SavedFileIsTheIndentedDocumentWithCrLf)
{
    ASSERT_TRUE (manager->savePresetToFile (folder.getChildFile ("Layout.trlp")));
    const auto text = folder.getChildFile ("Layout.trlp").loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n  <PARAM id=\"bitcrusherBit\" value=\"16.0\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("\r\n</PARAMETERS>\r\n"));
    // With every CRLF removed, no bare newline may remain, so no line ends in a lone LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);

    // Splitting on both \r and \n leaves an empty token between each pair, and the blank line
    // after the declaration is empty too. removeEmptyStrings drops them all.
    auto lines = juce::StringArray::fromTokens (text, "\r\n", "");
    lines.removeEmptyStrings();
    // 281 lines are the declaration, <PARAMETERS>, 278 PARAM lines (indices 2 to 279) and the
    // closing tag.
    ASSERT_EQ (lines.size(), 281);
    for (int i = 2; i < 280; ++i)
        EXPECT_TRUE (lines[i].startsWith ("  <PARAM id=\"") && lines[i].endsWith ("\"/>")) << lines[i];
}

// The manager writes the file it is given, with the extension; asking before a file is replaced
// belongs to the preset bar, which knows what the user was asked already.
TEST_F (PresetManagerTest, SaveForcesTheExtensionAndReplaces)
{
    // Both files already exist, so the "mine" and "kept" cases show that a save replaces a file
    // without refusing.
    root.getChildFile ("kept.trlp").replaceWithText ("an older save");
    root.getChildFile ("mine.trlp").replaceWithText ("an older save of mine");

    struct Case { const char* chosen; const char* written; bool saved; };
    // Each row gives the name chosen, the file that must result and whether the save succeeds. A
    // foreign extension such as ".old" is swapped for .trlp. An upper-case .TRLP is kept as typed.
    // A path through missing directories fails.
    const Case cases[] = {
        { "Song A", "Song A.trlp", true },
        { "take.old", "take.trlp", true },
        { "Loop.TRLP", "Loop.TRLP", true },
        { "Plain.trlp", "Plain.trlp", true },
        { "mine.trlp", "mine.trlp", true },
        { "kept", "kept.trlp", true },
        { "missing/folder/x.trlp", "missing/folder/x.trlp", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        // Resetting the name on every pass lets the failing case show that a failed save leaves
        // the shown name alone.
        manager->setCurrentPresetName ("Before");
        const auto target = root.getChildFile (c.written);
        // presetFileFor is static, so the mapping from chosen name to file is checked apart from
        // any writing.
        EXPECT_EQ (PresetManager::presetFileFor (root.getChildFile (c.chosen)), target);
        EXPECT_EQ (manager->savePresetToFile (root.getChildFile (c.chosen)), c.saved);
        if (c.saved)
        {
            EXPECT_TRUE (target.loadFileAsString().contains ("<PARAMETERS>"));
            // The shown name is the written file's name without its extension, e.g. "take.old" is
            // shown as "take".
            EXPECT_EQ (manager->getCurrentPresetName(), target.getFileNameWithoutExtension());
        }
        else
        {
            EXPECT_EQ (manager->getCurrentPresetName(), "Before");
        }
    }
    // Nothing but the presets themselves: no temporary is left behind.
    for (const auto& f : root.findChildFiles (juce::File::findFiles, false))
        EXPECT_TRUE (f.hasFileExtension ("trlp")) << f.getFileName();
}

// Names whose files only just fit the file system's limit on a name (255 bytes on most) save,
// whatever name the write goes through first.
TEST_F (PresetManagerTest, LongestNamesSaveAndLoad)
{
    // Each character from 0x4e00 upwards by steps of 37 stays in the range UTF-8 encodes in three
    // bytes. 80 of them make 240 bytes.
    juce::String cjk;
    for (int i = 0; i < 80; ++i)
        cjk += juce::String::charToString ((juce::juce_wchar) (0x4e00 + 37 * i)); // 3 bytes each in UTF-8
    // "Long name " is 10 bytes, and 25 repeats make 250. With ".trlp" the file names come to 255
    // and 245 bytes.
    const struct { juce::String name; size_t bytes; } cases[] = { { juce::String::repeatedString ("Long name ", 25), 250 }, { cjk, 240 } };

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name.toStdString());
        ASSERT_EQ (name.getNumBytesAsUTF8(), bytes);
        const auto target = root.getChildFile (name + ".trlp");
        // Creating and deleting the exact file first finds out whether the file system takes the
        // name at all, so a limit of the platform skips the test rather than failing it.
        if (! target.create() || ! target.deleteFile())
            GTEST_SKIP() << "this file system cannot hold a " << target.getFileName().getNumBytesAsUTF8() << "-byte name";

        moveEveryParameter (processor, 0.61f);
        const auto saved = snapshotParameters (processor);
        // The name goes through the same save path as any other. The check at the end shows no
        // extra file is left beside the preset.
        ASSERT_TRUE (manager->savePresetToFile (target));
        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (manager->getCurrentPresetName(), name);

        moveEveryParameter (processor, 0.23f);
        // Setting another name first shows that the load itself restores the long name from the
        // file name.
        manager->setCurrentPresetName ("Other");
        manager->loadPresetFromFile (target);
        EXPECT_EQ (withoutPresetIndex (snapshotParameters (processor)), withoutPresetIndex (saved));
        EXPECT_EQ (manager->getCurrentPresetName(), name);
    }
    for (const auto& f : root.findChildFiles (juce::File::findFiles, false))
        EXPECT_TRUE (f.hasFileExtension ("trlp")) << f.getFileName();
}

TEST_F (PresetManagerTest, LoadAcceptsOnlyWellFormedTrlpFiles)
{
    // Has a declaration and one parameter. Below it stands in for content that is valid in itself,
    // so that only the file name or type is at fault.
    const juce::String good = "<?xml version=\"1.0\" ?>\n<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/></PARAMETERS>";
    auto write = [this] (const char* name, const juce::String& text)
    {
        auto file = root.getChildFile (name);
        file.replaceWithText (text);
        return file;
    };

    // Accepted: any case of the extension, any case of the root tag.
    struct Good { const char* file; const char* text; const char* shownName; };
    const Good accepted[] = {
        { "Bass.TRLP", "<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/></PARAMETERS>", "Bass" },
        { "lower.trlp", "<parameters><PARAM id=\"mix\" value=\"42.0\"/></parameters>", "lower" },
    };
    for (const auto& c : accepted)
    {
        SCOPED_TRACE (c.file);
        // Starting mix at 10 makes the jump to 42 show that this load applied the file.
        setPlain (processor, "mix", 10.0f);
        const auto file = write (c.file, c.text);
        EXPECT_EQ (manager->loadPresetFromFile (file), ParameterDocument::Problem::none);
        EXPECT_EQ (getPlain (processor, "mix"), 42.0f);
        EXPECT_EQ (manager->getCurrentPresetName(), c.shownName);
        EXPECT_EQ (manager->getPresetFolder(), root);
        // Even with a lower-case root tag in the file, the manager's state reports the type
        // PARAMETERS.
        EXPECT_TRUE (manager->getCurrentState().hasType ("PARAMETERS"));
    }

    // One byte past maxDocumentBytes of spaces, followed by a valid document, must be refused as
    // tooLarge whatever it holds.
    std::string huge (ParameterDocument::maxDocumentBytes + 1, ' ');
    // 50,000 nested, unclosed elements inside the root give the reader a deeply nested, truncated
    // document, which must be reported as notAPreset.
    std::string deep = "<PARAMETERS>";
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    // A directory named like a preset must be reported as unreadable, not parsed.
    root.getChildFile ("folder.trlp").createDirectory();
    const auto fifo = root.getChildFile ("pipe.trlp");
    const auto zero = root.getChildFile ("zero.trlp");
   #if ! JUCE_WINDOWS
    ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
    // A link to /dev/zero gives a file that never ends. A load must still come back, with
    // unreadable.
    juce::File ("/dev/zero").createSymbolicLink (zero, true);
   #endif

    using Problem = ParameterDocument::Problem;
    // Wrong or missing extensions are refused even with valid content, and so are a wrong root
    // tag, empty or non-XML text, and truncated text. So is a document that declares entities in a
    // DOCTYPE.
    const std::pair<juce::File, Problem> refused[] = {
        { write ("Bass.xml", good), Problem::notAPreset },
        { write ("noextension", good), Problem::notAPreset },
        { write ("preset.trlp", "<PRESET><PARAM id=\"mix\" value=\"42.0\"/></PRESET>"), Problem::notAPreset },
        { write ("empty.trlp", ""), Problem::notAPreset },
        { write ("garbage.trlp", "\x01\x02 <<< not xml"), Problem::notAPreset },
        { write ("truncated.trlp", good.dropLastCharacters (30)), Problem::notAPreset },
        { write ("huge.trlp", juce::String (huge) + good), Problem::tooLarge },
        { write ("deep.trlp", juce::String (deep)), Problem::notAPreset },
        { write ("entities.trlp", "<!DOCTYPE PARAMETERS [<!ENTITY x \"42.0\">]><PARAMETERS><PARAM id=\"mix\" value=\"&x;\"/></PARAMETERS>"), Problem::notAPreset },
        { root.getChildFile ("missing.trlp"), Problem::unreadable },
        { root.getChildFile ("folder.trlp"), Problem::unreadable },
       #if ! JUCE_WINDOWS
        { fifo, Problem::unreadable },
        { zero, Problem::unreadable },
       #endif
    };
    // A factory preset with every parameter moved gives a non-default baseline, so a refused load
    // that reset anything would show in observe().
    manager->loadFactoryPreset (3);
    moveEveryParameter (processor);
    const auto before = observe();
    for (const auto& [file, problem] : refused)
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_EQ (manager->loadPresetFromFile (file), problem);
        EXPECT_TRUE (observe() == before);
    }
}

// Some editors on Windows start UTF-8 text with a byte-order mark; the framework's own reader
// accepts it, and so do we. A mark alone, or one in front of something else, is still refused.
TEST_F (PresetManagerTest, LeadingByteOrderMarkIsSkipped)
{
    // The UTF-8 byte-order mark.
    const std::string bom = "\xef\xbb\xbf";
    struct Case { std::string bytes; bool loads; };
    // A single mark before a declaration or before the root loads. A mark alone, a doubled mark,
    // or a mark before a wrong root tag is refused as notAPreset.
    const Case cases[] = {
        { bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n  <PARAM id=\"mix\" value=\"42.0\"/>\r\n</PARAMETERS>\r\n", true },
        { bom + "<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/></PARAMETERS>", true },
        { bom, false },
        { bom + bom + "<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/></PARAMETERS>", false },
        { bom + "<PRESET><PARAM id=\"mix\" value=\"42.0\"/></PRESET>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.bytes));
        setPlain (processor, "mix", 10.0f);
        const auto file = root.getChildFile ("Marked.trlp");
        // Writing raw bytes keeps the mark exactly as given, with no text encoding applied on the
        // way.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (manager->loadPresetFromFile (file), c.loads ? ParameterDocument::Problem::none : ParameterDocument::Problem::notAPreset);
        // A refused file must leave mix at the 10 set above.
        EXPECT_EQ (getPlain (processor, "mix"), c.loads ? 42.0f : 10.0f);
    }
}

// Only parameters the file names are changed. gateMix and pageNum keep the values set here, and a
// value of "nan" is skipped, so gateThreshold keeps -30, the value a fresh processor gives it.
TEST_F (PresetManagerTest, PresetLackingParametersKeepsTheirValues)
{
    setPlain (processor, "gateMix", 40.0f);
    setPlain (processor, "pageNum", 5.0f);
    const auto file = root.getChildFile ("part.trlp");
    file.replaceWithText ("<PARAMETERS><PARAM id=\"mix\" value=\"42.0\"/><PARAM id=\"gateThreshold\" value=\"nan\"/></PARAMETERS>");
    manager->loadPresetFromFile (file);
    EXPECT_EQ (getPlain (processor, "mix"), 42.0f);
    EXPECT_EQ (getPlain (processor, "gateMix"), 40.0f);
    EXPECT_EQ (getPlain (processor, "pageNum"), 5.0f);
    EXPECT_EQ (getPlain (processor, "gateThreshold"), -30.0f);
}

// Both writers, host state and preset file, name only finite values, even when the tree was
// written around the parameters: a known parameter is saved with its own value, an element
// from another version with a value that is no number is left out.
TEST_F (PresetManagerTest, WritersNameOnlyFiniteValues)
{
    setPlain (processor, "mix", 37.5f);
    auto& state = processor.parameters.state;
    // Writing NaN straight into the state tree, around the parameter, leaves the parameter itself
    // at 37.5. Both writers must save 37.5.
    state.getChildWithProperty ("id", "mix").setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    juce::ValueTree future ("PARAM");
    future.setProperty ("id", "futureKnob", nullptr);
    future.setProperty ("value", std::numeric_limits<double>::infinity(), nullptr);
    // An element for an id the processor lacks, with an infinite value. Neither writer may carry
    // it.
    state.appendChild (future, nullptr);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Skips an 8-byte header at the front of the block and one byte at its end, leaving only the
    // XML text to inspect.
    const auto stateText = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    ASSERT_TRUE (manager->savePresetToFile (root.getChildFile ("finite")));
    const auto presetText = root.getChildFile ("finite.trlp").loadFileAsString();

    for (const auto& text : { stateText, presetText })
    {
        EXPECT_TRUE (namesOnlyFiniteValues (text)) << text;
        EXPECT_TRUE (text.contains (R"(<PARAM id="mix" value="37.5"/>)"));
        EXPECT_FALSE (text.contains ("futureKnob"));
    }
}

// There are 250 factory presets. Next and previous stop at the ends of the list rather than
// wrapping from first to last.
TEST_F (PresetManagerTest, NavigationRunsThroughTheListWithoutWrapping)
{
    const int count = (int) manager->getFactoryPresets().size();
    ASSERT_EQ (count, 250);

    // Next from Default walks every entry and back to Default, then starts again.
    for (int expected = 0; expected < count; ++expected)
    {
        manager->selectNextPreset();
        ASSERT_EQ (manager->getCurrentPresetIndex(), expected);
    }
    struct Step { bool next; int index; const char* name; };
    // From the last preset, next goes to Default (-1) and then to the first preset. Previous from
    // the first goes to Default, and previous at Default stays there.
    const Step steps[] = {
        { true, -1, "Default" },
        { true, 0, "1-Classic Eighths" },
        { false, -1, "Default" },
        { false, -1, "Default" },
        { true, 0, "1-Classic Eighths" },
        { true, 1, "2-Glitchy Triplet Chops" },
        { false, 0, "1-Classic Eighths" },
    };
    for (const auto& s : steps)
    {
        s.next ? manager->selectNextPreset() : manager->selectPreviousPreset();
        EXPECT_EQ (manager->getCurrentPresetIndex(), s.index);
        EXPECT_EQ (manager->getCurrentPresetName(), s.name);
    }

    // Jumping straight to the last index, previous then walks every preset down to index 0.
    manager->setCurrentPresetIndex (249);
    for (int expected = 248; expected >= 0; --expected)
    {
        manager->selectPreviousPreset();
        ASSERT_EQ (manager->getCurrentPresetIndex(), expected);
    }
}

TEST_F (PresetManagerTest, IndexAndNameBookkeeping)
{
    manager->loadFactoryPreset (5);
    // A factory load writes its index into the host-visible currentPresetIndex parameter.
    EXPECT_EQ (getPlain (processor, "currentPresetIndex"), 5.0f);
    const auto loaded = observe();

    // Indices below 0 or at or above the 250 presets are ignored: values, name, index and folder
    // all stay as they were.
    for (int index : { -1, 250, 1000 })
    {
        manager->loadFactoryPreset (index);
        EXPECT_TRUE (observe() == loaded) << index;
    }

    // Default keeps every value, the host's index included.
    manager->selectDefaultPreset();
    EXPECT_EQ (snapshotParameters (processor), loaded.values);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");

    // A save keeps the host's index, so a reopened window shows the factory preset again.
    manager->loadFactoryPreset (5);
    ASSERT_TRUE (manager->savePresetToFile (root.getChildFile ("mine")));
    // A second manager on the same processor and folder stands in for a reopened window. The name
    // it shows comes only from the host index the save left at 5.
    PresetManager reopened (processor, folder);
    reopened.setCurrentPresetIndex ((int) getPlain (processor, "currentPresetIndex"));
    // Shown names count from 1, so index 5 is preset "6-...".
    EXPECT_EQ (reopened.getCurrentPresetName(), "6-Triple Threat");

    struct Case { int index; const char* before; int expectedIndex; const char* expectedName; };
    // A valid index takes the preset's name. -1 keeps whatever name was shown. Any other
    // out-of-range index falls back to Default.
    const Case cases[] = {
        { 7, "X", 7, "8-Digital Robotic Glitch" },
        { -1, "X", -1, "X" },
        { 250, "X", -1, "Default" },
        { -7, "X", -1, "Default" },
    };
    for (const auto& c : cases)
    {
        manager->setCurrentPresetName (c.before);
        manager->setCurrentPresetIndex (c.index);
        EXPECT_EQ (manager->getCurrentPresetIndex(), c.expectedIndex) << c.index;
        EXPECT_EQ (manager->getCurrentPresetName(), c.expectedName) << c.index;
    }
    // An empty name is shown as "Default".
    manager->setCurrentPresetName ({});
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
}
