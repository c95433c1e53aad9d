/*
 * Tests FontLineMetrics against the embedded font: reading its vertical metrics, making a copy
 * whose Windows ascent and descent equal the typographic ones, and refusing malformed input. Small
 * big-endian helpers read and write 32-bit fields, sum table words and find directory records.
 * With them the test checks that the copy keeps every table checksum and the whole-file checksum
 * valid, and that only the expected bytes differ. Malformed cases are built by cutting short or
 * patching a copy of the font.
 */
#include <gtest/gtest.h>
#include "TrellionBinaryData.h"
#include "editor/FontLineMetrics.h"

namespace
{
const juce::uint8* fontBytes() { return reinterpret_cast<const juce::uint8*> (TrellionBinaryData::LeagueSpartanSemiBold_otf); }
size_t fontSize() { return (size_t) TrellionBinaryData::LeagueSpartanSemiBold_otfSize; }

juce::uint32 readU32 (const juce::uint8* p, size_t at)
{
    // Big-endian: the byte at `at` is the most significant.
    return ((juce::uint32) p[at] << 24) | ((juce::uint32) p[at + 1] << 16) | ((juce::uint32) p[at + 2] << 8) | p[at + 3];
}

void writeU32 (juce::uint8* p, size_t at, juce::uint32 v)
{
    for (int b = 0; b < 4; ++b)
        p[at + (size_t) b] = (juce::uint8) (v >> (24 - 8 * b));
}

juce::uint32 wordSum (const juce::uint8* p, size_t offset, size_t length)
{
    juce::uint32 sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += (juce::uint32) p[offset + i] << (24 - 8 * (i % 4));
    return sum;
}

// Offset of a table's directory record in the embedded font.
size_t recordOf (const char* tag)
{
    const auto* p = fontBytes();
    // Records are 16 bytes long and start after the 12-byte header; the first whose four-byte tag
    // matches wins, and on no match the test fails and 0 is returned.
    for (size_t r = 12; r + 16 <= fontSize(); r += 16)
        if (std::memcmp (p + r, tag, 4) == 0)
            return r;
    ADD_FAILURE() << tag << " missing";
    return 0;
}

// A whole, well-formed font: every table sums to its record's checksum (head counted with its
// adjustment as zero) and the whole file to the format's magic number.
void expectChecksumsHold (const juce::MemoryBlock& font)
{
    const auto* p = static_cast<const juce::uint8*> (font.getData());
    // The table count is the big-endian 16-bit field at bytes 4 and 5; each record holds the
    // checksum at +4, the offset at +8 and the length at +12.
    const auto count = (size_t) ((p[4] << 8) | p[5]);
    const auto headOffset = readU32 (p, recordOf ("head") + 8);
    for (size_t r = 12; r < 12 + count * 16; r += 16)
    {
        auto sum = wordSum (p, readU32 (p, r + 8), readU32 (p, r + 12));
        if (std::memcmp (p + r, "head", 4) == 0)
            sum -= readU32 (p, headOffset + 8);
        EXPECT_EQ (sum, readU32 (p, r + 4)) << juce::String ((const char*) p + r, 4);
    }
    EXPECT_EQ (wordSum (p, 0, font.getSize()), 0xB1B0AFBAu);
}
void expectMetrics (const void* data, size_t size, FontLineMetrics::Metrics expected)
{
    const auto m = FontLineMetrics::read (data, size);
    ASSERT_TRUE (m.has_value());
    const auto fields = [] (const FontLineMetrics::Metrics& x) {
        return std::vector<int> { x.unitsPerEm, x.ascender, x.descender, x.winAscent, x.winDescent };
    };
    EXPECT_EQ (fields (*m), fields (expected));
}
} // namespace

TEST (FontLineMetrics, ReadsTheEmbeddedFont)
{
    expectMetrics (fontBytes(), fontSize(), { 2000, 1400, -440, 2305, 675 });
}

TEST (FontLineMetrics, UniformCopyChangesOnlyTheWindowsMetrics)
{
    // The font itself must pass first, so a failure on the copy points at withUniformLineMetrics
    // rather than at the data.
    expectChecksumsHold (juce::MemoryBlock (fontBytes(), fontSize()));

    const auto copy = FontLineMetrics::withUniformLineMetrics (fontBytes(), fontSize());
    ASSERT_EQ (copy.getSize(), fontSize());
    // The Windows metrics take the typographic ones with the descender's sign flipped: ascender
    // 1400 gives winAscent 1400, and descender -440 gives winDescent 440.
    expectMetrics (copy.getData(), copy.getSize(), { 2000, 1400, -440, 1400, 440 });
    expectChecksumsHold (copy);

    // Outside the two fields and the two checksums, every byte is the font's own.
    const auto os2 = readU32 (fontBytes(), recordOf ("OS/2") + 8);
    const auto head = readU32 (fontBytes(), recordOf ("head") + 8);
    // The three ranges are the rewritten OS/2 fields, the OS/2 record's checksum and head's
    // adjustment; head's own record checksum ignores the adjustment and so stays the same.
    const std::pair<size_t, size_t> changed[] = { { os2 + 74, 4 }, { recordOf ("OS/2") + 4, 4 }, { head + 8, 4 } };
    const auto* p = static_cast<const juce::uint8*> (copy.getData());
    int differing = 0;
    for (size_t i = 0; i < fontSize(); ++i)
    {
        const bool mayChange = std::any_of (std::begin (changed), std::end (changed),
                                            [i] (auto range) { return i >= range.first && i < range.first + range.second; });
        if (! mayChange)
            differing += p[i] != fontBytes()[i] ? 1 : 0;
    }
    EXPECT_EQ (differing, 0);
}

TEST (FontLineMetrics, MalformedDataIsRefusedAndCopiedUnchanged)
{
    const auto os2 = readU32 (fontBytes(), recordOf ("OS/2") + 8);
    const auto hhea = readU32 (fontBytes(), recordOf ("hhea") + 8);
    const auto head = readU32 (fontBytes(), recordOf ("head") + 8);
    juce::Random random (17);
    juce::MemoryBlock noise (4096);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);
    // Only the first 12 bytes are real, so the header looks plausible while every record is
    // random.
    noise.copyFrom (fontBytes(), 0, 12); // a real header over random records

    struct Case
    {
        const char* what;
        size_t keep;                                // bytes of the font kept
        std::function<void (juce::uint8*)> damage;  // then changed
    };
    // Each case either cuts the font short or patches one field; "OS/2 too short" declares 76
    // bytes, which ends before the 4 bytes at offset 74 that the copy rewrites.
    const Case cases[] = {
        { "empty", 0, {} },
        { "header only", 12, {} },
        { "directory cut", 12 + 16 * 5 + 7, {} },
        { "OS/2 table cut", os2 + 60, {} },
        { "half the font", fontSize() / 2, {} },
        { "unknown version", fontSize(), [] (juce::uint8* p) { writeU32 (p, 0, 0x74727565); } },
        { "table past the end", fontSize(), [] (juce::uint8* p) { writeU32 (p, recordOf ("hhea") + 8, 0xFFFFFFF0u); } },
        { "length past the end", fontSize(), [] (juce::uint8* p) { writeU32 (p, recordOf ("OS/2") + 12, 0xFFFFFFFFu); } },
        { "OS/2 too short", fontSize(), [] (juce::uint8* p) { writeU32 (p, recordOf ("OS/2") + 12, 76); } },
        { "no head magic", fontSize(), [head] (juce::uint8* p) { p[head + 12] = 0; } },
        { "zero em", fontSize(), [head] (juce::uint8* p) { p[head + 18] = p[head + 19] = 0; } },
        { "no ascender", fontSize(), [hhea] (juce::uint8* p) { p[hhea + 4] = p[hhea + 5] = 0; } },
        { "descender above the baseline", fontSize(), [hhea] (juce::uint8* p) { p[hhea + 6] = 0; p[hhea + 7] = 9; } },
        { "table count past the end", fontSize(), [] (juce::uint8* p) { p[4] = p[5] = 0xFF; } },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes (fontBytes(), c.keep);
        if (c.damage)
            c.damage (static_cast<juce::uint8*> (bytes.getData()));
        EXPECT_FALSE (FontLineMetrics::read (bytes.getData(), bytes.getSize()).has_value()) << c.what;
        // A refused input must come back as a byte-for-byte copy, not empty and not partly
        // changed.
        EXPECT_EQ (FontLineMetrics::withUniformLineMetrics (bytes.getData(), bytes.getSize()), bytes) << c.what;
    }
    EXPECT_FALSE (FontLineMetrics::read (noise.getData(), noise.getSize()).has_value());
    EXPECT_EQ (FontLineMetrics::withUniformLineMetrics (noise.getData(), noise.getSize()), noise);
    EXPECT_FALSE (FontLineMetrics::read (nullptr, 0).has_value());
}
