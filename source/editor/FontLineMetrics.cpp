/*
 * Reads the line metrics of an sfnt font held in memory, and can make a copy whose OS/2 Windows
 * ascent and descent equal the hhea ascender and descender. findTables checks the header and each
 * directory record against the buffer and locates the head, hhea and OS/2 tables; readMetrics
 * reads five values at fixed offsets and rejects implausible ones. withUniformLineMetrics writes
 * the new pair, then recomputes the OS/2 table checksum and after it the head checksum adjustment,
 * because the adjustment sums the whole file, including the new OS/2 bytes and record. A font that
 * fails any check comes back as an unchanged copy.
 */
#include "FontLineMetrics.h"

#include <cstring>

namespace
{
// The sfnt offset table: version, table count, three search fields; then 16-byte records.
constexpr size_t directoryStart = 12;
constexpr size_t recordSize = 16;

// Fixed offsets inside the three tables, and the smallest sizes that hold them.
constexpr size_t headChecksumAdjustment = 8, headMagic = 12, headUnitsPerEm = 18, headMinSize = 54;
constexpr size_t hheaAscender = 4, hheaDescender = 6, hheaMinSize = 36;
constexpr size_t os2WinAscent = 74, os2WinDescent = 76, os2MinSize = 78;
constexpr juce::uint32 headMagicNumber = 0x5F0F3CF5;
constexpr juce::uint32 checksumMagic = 0xB1B0AFBA;

struct Table
{
    size_t recordOffset = 0; // where its directory record sits
    size_t offset = 0;
    size_t length = 0;
};

struct Layout
{
    Table head, hhea, os2;
};

juce::uint16 u16 (const juce::uint8* p, size_t at) noexcept
{
    // Big-endian, as every sfnt field is; callers have already checked that the bytes lie inside
    // the buffer.
    return (juce::uint16) ((p[at] << 8) | p[at + 1]);
}

juce::int16 s16 (const juce::uint8* p, size_t at) noexcept
{
    // Reinterprets the two bytes as a signed value, so 0xFF38 reads as -200.
    return (juce::int16) u16 (p, at);
}

juce::uint32 u32 (const juce::uint8* p, size_t at) noexcept
{
    return ((juce::uint32) u16 (p, at) << 16) | u16 (p, at + 2);
}

void put16 (juce::uint8* p, size_t at, juce::uint16 v) noexcept
{
    p[at] = (juce::uint8) (v >> 8);
    p[at + 1] = (juce::uint8) v;
}

void put32 (juce::uint8* p, size_t at, juce::uint32 v) noexcept
{
    put16 (p, at, (juce::uint16) (v >> 16));
    put16 (p, at + 2, (juce::uint16) v);
}

// The sum of the big-endian words of a range, its end padded with zeros.
juce::uint32 checksum (const juce::uint8* p, size_t offset, size_t length) noexcept
{
    juce::uint32 sum = 0;
    for (size_t i = 0; i < length; i += 4)
    {
        juce::uint32 word = 0;
        for (size_t b = 0; b < 4; ++b)
            word = (word << 8) | (i + b < length ? p[offset + i + b] : 0u);
        // Unsigned addition wraps modulo 2^32, which is how sfnt checksums are defined.
        sum += word;
    }
    return sum;
}

std::optional<Layout> findTables (const juce::uint8* p, size_t size)
{
    if (p == nullptr || size < directoryStart)
        return {};
    const auto version = u32 (p, 0);
    if (version != 0x00010000 && version != 0x4F54544F) // TrueType outlines, or CFF ("OTTO")
        return {};

    const size_t count = u16 (p, 4);
    // Every directory record must fit in the buffer before any of them is read.
    if (directoryStart + count * recordSize > size)
        return {};

    Layout layout;
    const std::pair<const char*, Table*> wanted[] = { { "head", &layout.head },
                                                      { "hhea", &layout.hhea },
                                                      { "OS/2", &layout.os2 } };
    for (size_t i = 0; i < count; ++i)
    {
        const auto record = directoryStart + i * recordSize;
        const size_t offset = u32 (p, record + 8), length = u32 (p, record + 12);
        // Written as length > size - offset so that offset + length cannot overflow.
        if (offset > size || length > size - offset) // a cut or damaged font
            return {};
        // If a tag appears twice, the later record wins.
        for (auto& [tag, table] : wanted)
            if (std::memcmp (p + record, tag, 4) == 0)
                *table = { record, offset, length };
    }
    // An absent table keeps length 0 and fails here; the minimum sizes cover every fixed offset
    // that readMetrics and the writer touch.
    if (layout.head.length < headMinSize || layout.hhea.length < hheaMinSize || layout.os2.length < os2MinSize)
        return {};
    if (u32 (p, layout.head.offset + headMagic) != headMagicNumber)
        return {};
    return layout;
}

std::optional<FontLineMetrics::Metrics> readMetrics (const juce::uint8* p, const Layout& layout)
{
    // The order follows the fields of Metrics: units per em, hhea ascender and descender, then the
    // Windows ascent and descent.
    const FontLineMetrics::Metrics m { u16 (p, layout.head.offset + headUnitsPerEm),
                                       s16 (p, layout.hhea.offset + hheaAscender),
                                       s16 (p, layout.hhea.offset + hheaDescender),
                                       u16 (p, layout.os2.offset + os2WinAscent),
                                       u16 (p, layout.os2.offset + os2WinDescent) };
    // The valid em range, and a line that has height with the baseline inside it.
    if (m.unitsPerEm < 16 || m.unitsPerEm > 16384 || m.ascender <= 0 || m.descender > 0)
        return {};
    return m;
}
} // namespace

std::optional<FontLineMetrics::Metrics> FontLineMetrics::read (const void* data, size_t size)
{
    const auto* p = static_cast<const juce::uint8*> (data);
    if (const auto layout = findTables (p, size))
        return readMetrics (p, *layout);
    return {};
}

juce::MemoryBlock FontLineMetrics::withUniformLineMetrics (const void* data, size_t size)
{
    juce::MemoryBlock copy (data, size);
    auto* p = static_cast<juce::uint8*> (copy.getData());
    const auto layout = findTables (p, size);
    const auto metrics = layout ? readMetrics (p, *layout) : std::nullopt;
    if (! metrics)
        return copy;

    const auto& os2 = layout->os2;
    put16 (p, os2.offset + os2WinAscent, (juce::uint16) metrics->ascender);
    // The hhea descender is zero or negative while the Windows descent is stored positive, so an
    // ascender of 800 and a descender of -200 give 800 and 200.
    put16 (p, os2.offset + os2WinDescent, (juce::uint16) -metrics->descender);
    // The checksum goes into the table's directory record, four bytes after its tag.
    put32 (p, os2.recordOffset + 4, checksum (p, os2.offset, os2.length));

    // The whole font must sum to the magic number, counting the adjustment itself as zero.
    const auto adjustment = layout->head.offset + headChecksumAdjustment;
    // Zeroing the field first keeps its old value out of the whole-file sum.
    put32 (p, adjustment, 0);
    put32 (p, adjustment, checksumMagic - checksum (p, 0, size));
    return copy;
}
