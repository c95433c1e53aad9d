/*
 * Tests the processor's saved state, a blob made of a four-byte tag, a little-endian 32-bit
 * length, the UTF-8 text of a one-line parameter document and a trailing zero byte. The helpers
 * build such blobs by hand from any text or bytes and pass them to setStateInformation, so the
 * tests can restore documents the processor would never write itself. The tests check the layout
 * and ID order of a save, full round trips, restores that name only some parameters or unknown
 * ones, the finite-number reader in ParameterDocument, and non-finite values sent to parameters.
 * They also check blobs that must be refused without touching any parameter, the frozen flag or
 * the next save.
 */
#include <gtest/gtest.h>
#include <regex>
#include "ParameterSnapshot.h"
#include "processor/ParameterDocument.h"

namespace
{
// Every test reads a save through this, starting from an empty block that getStateInformation
// fills.
juce::MemoryBlock saveState (PLTrellionAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Skips the 8 header bytes (tag and length) and drops the trailing zero byte, hence size minus 9:
// a 120-byte blob gives 111 bytes of text. It does not read the length field, and it assumes the
// blob holds at least 9 bytes.
juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Builds the same layout a save has, around arbitrary bytes, so invalid UTF-8 or malformed markup
// can be fed in. The length is swapped only on big-endian machines, so it is always stored
// little-endian, as the first test reads it.
juce::MemoryBlock containerOfBytes (const std::string& bytes)
{
    juce::MemoryBlock block;
    block.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::int32) bytes.size());
    block.append (&length, 4);
    block.append (bytes.data(), bytes.size());
    // Appends the string literal's terminating zero as the trailer; the length written above
    // counts only the text bytes, not this one.
    block.append ("", 1);
    return block;
}

// toStdString gives UTF-8 bytes, so the length field counts bytes, not characters.
juce::MemoryBlock containerOf (const juce::String& text)
{
    return containerOfBytes (text.toStdString());
}

// Passes the whole blob, header included; parsing the header is the processor's job.
void restore (PLTrellionAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Records the ID on every listener callback, duplicates included, so a test can see exactly which
// parameters a restore changed.
struct ChangeCounter : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String& id, float) override { changed.add (id); }
    juce::StringArray changed;
};
} // namespace

TEST (State, BlobHoldsOneLineDocumentOfAllParametersInIdOrder)
{
    PLTrellionAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // At least 10 bytes, so some text lies between the 8-byte header and the 1-byte trailer.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (0, std::memcmp (bytes, "VC2!", 4));
    // The length field counts only the document's bytes: total size minus the 8 header bytes and
    // the trailing zero.
    EXPECT_EQ ((int) juce::ByteOrder::littleEndianInt (bytes + 4), (int) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    // One line: the declaration and the root are separated by a space rather than a line break.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="bitcrusherBit" value="16.0"/>)"));
    EXPECT_TRUE (text.endsWith ("</PARAMETERS>"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
        ids.add (child->getStringAttribute ("id"));
    // 278 parameter elements and nothing else under the root.
    EXPECT_EQ (ids.size(), 278);
    // Each ID must compare strictly below the next, which proves both the sort order and the
    // absence of duplicates.
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT (ids[i - 1].compare (ids[i]), 0) << ids[i - 1] << " before " << ids[i];
}

TEST (State, RoundTripRestoresEveryParameterAndHandsOver)
{
    PLTrellionAudioProcessor processor;
    moveEveryParameter (processor);
    const auto saved = snapshotParameters (processor);
    const auto block = saveState (processor);

    // A second, different move is needed, because if the values still matched the saved ones the
    // restore below would prove nothing.
    moveEveryParameter (processor, 0.43f);
    ASSERT_NE (snapshotParameters (processor), saved);

    restore (processor, block);
    const auto restored = snapshotParameters (processor);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ (restored[i], saved[i]) << parameterTable[i].id;

    // The restored values must also reach what the processor and engine read, the mix and input
    // accessors and the engine's frame slot, not only the parameter tree.
    EXPECT_EQ (processor.getMixPercent(), getPlain (processor, "mix"));
    EXPECT_EQ (processor.getInputGainDb(), getPlain (processor, "input"));
    EXPECT_EQ (processor.engine.getFrame (0).load (slotOf (ParamIndex::gateThreshold)), getPlain (processor, "gateThreshold"));
}

TEST (State, RestoreChangesOnlyDifferingParametersAndKeepsUnnamedOnes)
{
    PLTrellionAudioProcessor processor;
    // Two values the document below leaves unnamed; a restore that reset unnamed parameters to
    // defaults would lose them.
    setPlain (processor, "currentPresetIndex", 7.0f);
    setPlain (processor, "gateMix", 40.0f);

    // Listens on every parameter in the table; futureKnob is not among them, so it can never be
    // reported.
    ChangeCounter counter;
    for (const auto& spec : parameterTable)
        processor.parameters.addParameterListener (spec.id, &counter);

    // Lower-case root, short header, indented, no "currentPresetIndex", one unknown ID.
    restore (processor, containerOf ("<?xml version=\"1.0\" ?>\n<parameters>\n"
                                     "  <PARAM id=\"mix\" value=\"55.5\"/>\n"
                                     "  <PARAM id=\"pageNum\" value=\"1.0\"/>\n"
                                     "  <PARAM id=\"futureKnob\" value=\"3.0\"/>\n"
                                     "</parameters>\n"));

    for (const auto& spec : parameterTable)
        processor.parameters.removeParameterListener (spec.id, &counter);

    // pageNum is named too, but only mix is reported: a named value equal to the one already held
    // causes no change.
    EXPECT_EQ (counter.changed, juce::StringArray ("mix"));
    EXPECT_FLOAT_EQ (getPlain (processor, "mix"), 55.5f);
    // Unnamed parameters keep their current values instead of falling back to defaults.
    EXPECT_EQ (getPlain (processor, "currentPresetIndex"), 7.0f);
    EXPECT_EQ (getPlain (processor, "gateMix"), 40.0f);

    // The tree keeps its type and the unknown element, and saves both again.
    const auto text = textOf (saveState (processor));
    // The root is written back upper-case even though the restored document used lower case.
    EXPECT_TRUE (text.contains ("<PARAMETERS>"));
    EXPECT_TRUE (text.contains (R"(<PARAM id="futureKnob" value="3.0"/>)"));
    // The first element in the next save is mix, the first known parameter the restore named.
    EXPECT_EQ (text.indexOf ("<PARAM "), text.indexOf (R"(<PARAM id="mix")"));
    // 279 children: the 278 parameters plus the kept futureKnob element.
    EXPECT_EQ (juce::parseXML (text)->getNumChildElements(), 279);

    // A second round trip loses nothing the first one kept.
    PLTrellionAudioProcessor other;
    // Restoring into a fresh processor must carry over everything, the kept unknown element
    // included.
    restore (other, saveState (processor));
    EXPECT_EQ (snapshotParameters (other), snapshotParameters (processor));
}

// A restore that names only some parameters: the others follow in ID order, where a fresh tree
// has them, so the next save does not depend on how the state was restored.
TEST (State, UnnamedParametersFollowTheNamedOnesInIdOrder)
{
    PLTrellionAudioProcessor processor;
    // pageNum is named before mix, against ID order, to show the named order is kept.
    restore (processor, containerOf ("<PARAMETERS><PARAM id=\"pageNum\" value=\"3.0\"/><PARAM id=\"mix\" value=\"50.0\"/></PARAMETERS>"));

    juce::StringArray saved;
    const auto xml = juce::parseXML (textOf (saveState (processor)));
    ASSERT_NE (xml, nullptr);
    for (auto* child : xml->getChildIterator())
        saved.add (child->getStringAttribute ("id"));

    juce::StringArray expected ("pageNum", "mix");
    juce::StringArray others;
    for (const auto& spec : parameterTable)
        if (! expected.contains (spec.id))
            others.add (spec.id);
    // A case-sensitive sort (ignoreCase false), the same order the first test checks with compare.
    others.sort (false);
    expected.addArray (others);
    EXPECT_EQ (saved, expected);
}

TEST (State, ValuesThatAreNotFiniteNumbersKeepTheCurrentValue)
{
    // value defaults to 0 and is read only for accepted cases.
    struct Case { const char* text; bool accepted; double value = 0.0; };
    const Case cases[] = {
        { "12.5", true, 12.5 }, { "-5.364418029785156e-7", true, -5.364418029785156e-7 }, { " 3 ", true, 3.0 },
        { "+2.", true, 2.0 }, { ".5", true, 0.5 },
        { "nan", false }, { "NaN", false }, { "inf", false }, { "-inf", false }, { "1e39", false },
        { "0x10", false }, { "abc", false }, { "", false }, { "3.0abc", false }, { "1e", false }, { "-", false },
        { "+-1", false }, { "1e+-1", false },
        // Exponents and digits far past a double, which JUCE's own reader overflows on: too large
        // is no number, too small a zero.
        { "9e569999694824219", false }, { "-9e569999694824219", false }, { "1e99999999999999999999", false },
        { "1e-99999999999999999999", true, 0.0 }, { "-1e-400", true, -0.0 }, { "0e999999999999", true, 0.0 },
        { "0.00000000000000000000000000000000000000000000000001e50", true, 1.0 },
        { "123456789012345678901234567890e-25", true, 12345.678901234567890123456789 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The optional reader and the boolean check must agree on every case.
        const auto read = ParameterDocument::readFiniteNumber (c.text);
        ASSERT_EQ (read.has_value(), c.accepted);
        EXPECT_EQ (ParameterDocument::isFiniteNumber (c.text), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ (*read, c.value);
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign is checked separately: "-1e-400"
            // underflows to negative zero and must stay negative. "1e39" fits a double but exceeds
            // the largest float, and is refused.
            EXPECT_EQ (std::signbit (*read), std::signbit (c.value));
        }

        // Each text also goes through a full restore, with gateThreshold set to -20 first and a
        // valid mix named after it.
        PLTrellionAudioProcessor processor;
        setPlain (processor, "gateThreshold", -20.0f);
        restore (processor, containerOf (juce::String ("<PARAMETERS><PARAM id=\"gateThreshold\" value=\"") + c.text
                                         + "\"/><PARAM id=\"mix\" value=\"50.0\"/></PARAMETERS>"));
        // mix comes after the bad value in the document and must still be applied, so one refused
        // value does not stop the rest of the restore.
        EXPECT_EQ (getPlain (processor, "mix"), 50.0f);
        const float threshold = getPlain (processor, "gateThreshold");
        // An accepted value may be clamped to the parameter's range, so only finiteness is checked
        // for it.
        EXPECT_TRUE (std::isfinite (threshold));
        if (! c.accepted)
        {
            EXPECT_EQ (threshold, -20.0f);
        }
    }
}

// A host may send a NaN or an infinity as a normalised value; the VST3 wrapper hands it straight
// to the parameter. The parameter keeps its value, and no saved state names what was sent.
TEST (State, NonFiniteNormalisedValuesKeepThePreviousValue)
{
    struct Case { const char* id; float previous; };
    // A spread of parameters, each given a value away from its default so an unchanged value can
    // be told apart.
    const Case cases[] = { { "mix", 37.5f }, { "lopassFreq", 2000.0f }, { "pageNum", 3.0f }, { "stutterSync", 0.0f },
                           { "gateFollow", 1.0f }, { "currentPresetIndex", 5.0f } };
    constexpr float infinity = std::numeric_limits<float>::infinity();

    PLTrellionAudioProcessor processor;
    for (const auto& c : cases)
        setPlain (processor, c.id, c.previous);
    const auto before = snapshotParameters (processor);
    // NaN, +inf and -inf, each through both setValueNotifyingHost and setValue.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.id) + " " + juce::String (bad));
            auto* parameter = processor.parameters.getParameter (c.id);
            const float normalised = parameter->getValue();
            parameter->setValueNotifyingHost (bad);
            parameter->setValue (bad);
            EXPECT_EQ (parameter->getValue(), normalised);
        }
    EXPECT_EQ (snapshotParameters (processor), before);
    EXPECT_EQ (processor.getMixPercent(), 37.5f);

    const auto saved = saveState (processor);
    // namesOnlyFiniteValues is a helper; it must find no non-finite text in the document.
    EXPECT_TRUE (namesOnlyFiniteValues (textOf (saved))) << textOf (saved);
    PLTrellionAudioProcessor reloaded;
    restore (reloaded, saved);
    EXPECT_EQ (snapshotParameters (reloaded), before);

    // Finite values out of range clamp, as they always did.
    auto* mix = processor.parameters.getParameter ("mix");
    // A normalised 1.5 clamps to the top of mix's range (100), and -0.5 to the bottom (0).
    mix->setValueNotifyingHost (1.5f);
    EXPECT_EQ (getPlain (processor, "mix"), 100.0f);
    mix->setValueNotifyingHost (-0.5f);
    EXPECT_EQ (getPlain (processor, "mix"), 0.0f);
}

TEST (State, RefusedBlobsChangeNothing)
{
    PLTrellionAudioProcessor reference;
    const auto good = saveState (reference);
    const auto goodText = textOf (good);

    // 100000 nested start tags, none closed.
    std::string deep ("<PARAMETERS>");
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    std::string huge ("<PARAMETERS>");
    // Repeats until the text reaches maxDocumentBytes; with the closing tag added it goes beyond
    // that limit.
    while (huge.size() < (size_t) ParameterDocument::maxDocumentBytes)
        huge += "<PARAM id=\"mix\" value=\"1.0\"/>";
    huge += "</PARAMETERS>";
    // An internal DTD entity b that expands to eight copies of a, each a mix element; the whole
    // document must be refused, not expanded.
    const juce::String laughs = "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY a \"<PARAM id='mix' value='1.0'/>\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><PARAMETERS>&b;</PARAMETERS>";

    // Every value becomes nan, so no value in the document is usable; unlike the single bad value
    // earlier, the whole restore must change nothing.
    const auto allNaN = std::regex_replace (goodText.toStdString(), std::regex ("value=\"[^\"]*\""), "value=\"nan\"");
    auto notUtf8 = goodText.toStdString();
    // Overwrites the two bytes after "<PAR" with 0xFF, a byte that never occurs in valid UTF-8.
    notUtf8.replace (notUtf8.find ("<PARAM ") + 4, 2, "\xff\xff");

    // Copies the good blob and overwrites only the four tag bytes.
    auto withMagic = [&] (const char* magic)
    {
        auto block = good;
        std::memcpy (block.getData(), magic, 4);
        return block;
    };
    // Copies the good blob and overwrites only the length field, in the machine's own byte order.
    auto withLength = [&] (juce::int32 length)
    {
        auto block = good;
        std::memcpy (static_cast<char*> (block.getData()) + 4, &length, 4);
        return block;
    };

    struct Case { const char* name; juce::MemoryBlock block; };
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "magic reversed", withMagic ("!2CV") },
        { "zero length", withLength (0) },
        { "negative length", withLength (-5) },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "garbage", containerOf ("\x01\x02 not xml at all <<<") },
        { "wrong root", containerOf (goodText.replace ("PARAMETERS", "PRESET")) },
        { "huge", containerOf (juce::String (huge)) },
        { "deeply nested", containerOf (juce::String (deep)) },
        { "entities", containerOf (laughs) },
        { "not UTF-8", containerOfBytes (notUtf8) },
        { "every value NaN", containerOfBytes (allNaN) },
        { "processing instruction inside", containerOf ("<PARAMETERS><PARAM id=\"mix\" value=\"1.0\"/><?x?>text</PARAMETERS>") },
        { "markup inside a quoted attribute", containerOf ("<PARAMETERS><PARAM id=\"mix\"x\" <?xml version=\"1.0\"?>\rv\n<PARAMETERS") },
        { "markup inside a tag", containerOf ("<PARAMETERS><PARAM id=\"mix\" <?x?> value=\"1.0\"/></PARAMETERS>") },
        { "doctype only", containerOf ("<!DOCTYPE x><PARAMETERS><PARAM id=\"mix\" value=\"1.0\"/></PARAMETERS>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PLTrellionAudioProcessor processor;
        // Parameters are moved off their defaults and the processor is frozen, so a refused
        // restore that reset values or unfroze it would show.
        moveEveryParameter (processor);
        processor.setFrozen (true);
        const auto before = snapshotParameters (processor);
        const auto beforeText = textOf (saveState (processor));

        restore (processor, c.block);

        EXPECT_EQ (snapshotParameters (processor), before);
        // The next save must match byte for byte, so nothing in the tree changed, unknown elements
        // and order included.
        EXPECT_EQ (textOf (saveState (processor)), beforeText);
        EXPECT_TRUE (processor.isFrozen());
    }
}
