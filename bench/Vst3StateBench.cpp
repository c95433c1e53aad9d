// How long the built VST3 bundle's component, hosted as a DAW hosts it, takes to answer setState
// with the state it saved and with damaged copies of it: the private section's property count
// made to take four bytes (one changed byte, as a damaged project has it), a count of 0x7fffffff
// properties or children, and the same states padded tenfold with an element of an unknown ID,
// to show the time grows with the size and no faster; two crafted shapes of 2 MB (trailers
// stacked on one zero far below, a private section of 200,000 names), and states padded with an
// attribute dense with "&amp;", to see how entity-heavy text scales. The time column is the
// milliseconds per load; `loaded` tells what the host heard.
#include <benchmark/benchmark.h>
#include "render/CraftedState.h"
#include "render/HostedPlugin.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field-in-constructor", "-Wnon-virtual-dtor", "-Wdeprecated", "-Wextra-semi", "-Wshadow", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
enum class Damage { none, countInFourBytes, properties, children, stackedTrailers, manyNames, ampersands };
constexpr size_t trailerBytes = 23; // the section's size and "JUCEPrivateData"

// The state with its parameter block padded by an element of an unknown ID (kept, never read as a
// parameter) to about `factor` times the size, its value made of zeros or of "&amp;".
juce::MemoryBlock padded (const juce::MemoryBlock& state, int factor, bool ampersands = false)
{
    if (factor <= 1)
        return state;
    const auto* bytes = static_cast<const char*> (state.getData());
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto text = juce::String::fromUTF8 (bytes + 8, length);
    const auto end = text.lastIndexOf ("</PARAMETERS>");
    const auto paddingBytes = (int) state.getSize() * (factor - 1);
    const auto value = ampersands ? juce::String::repeatedString ("&amp;", paddingBytes / 5) : juce::String::repeatedString ("0", paddingBytes);
    const auto padding = "<PARAM id=\"padding\" value=\"" + value + "\"/>";
    const auto paddedText = (text.substring (0, end) + padding + text.substring (end)).toStdString();
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) paddedText.size());
    out.write (paddedText.data(), paddedText.size());
    out.write (bytes + 8 + length, state.getSize() - 8 - (size_t) length); // the zero byte and JUCE's section
    return out.getMemoryBlock();
}

// The private section is "JUCEPrivateData", its NUL, the property count, "Bypass", its NUL, the
// value (three bytes) and the child count.
juce::MemoryBlock damaged (juce::MemoryBlock state, Damage damage)
{
    const auto sectionEnd = state.getSize() - trailerBytes;
    const auto section = sectionEnd - 29;
    switch (damage)
    {
        case Damage::none:
        case Damage::stackedTrailers:
        case Damage::manyNames:
        case Damage::ampersands: break;
        case Damage::countInFourBytes: state[(int) section + 16] = 4; break;
        case Damage::properties: // the count 0x7fffffff in place of "Bypass" and its value
            for (auto [at, byte] : { std::pair { 16, 4 }, { 17, 0xff }, { 18, 0xff }, { 19, 0xff }, { 20, 0x7f } })
                state[(int) section + at] = (char) byte;
            break;
        case Damage::children: // no properties, then the count 0x7fffffff
            for (auto [at, byte] : { std::pair { 16, 0 }, { 17, 4 }, { 18, 0xff }, { 19, 0xff }, { 20, 0xff }, { 21, 0x7f } })
                state[(int) section + at] = (char) byte;
            break;
    }
    return state;
}

void componentStateLoad (benchmark::State& state)
{
    const auto damage = (Damage) state.range (0);
    const auto factor = (int) state.range (1);
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), 48000.0, 512, error);
    auto* component = plugin != nullptr ? HostedPlugin::componentOf (*plugin) : nullptr;
    if (component == nullptr)
    {
        state.SkipWithError (("cannot host the bundle: " + error).toRawUTF8());
        return;
    }
    HostedPlugin::setParameter (*plugin, "mix", 37.0f);
    juce::MemoryBlock good;
    HostedPlugin::saveComponentState (*component, good);
    auto bytes = padded (good, factor, damage == Damage::ampersands);
    const auto section = bytes.getSize() - trailerBytes - 29;
    if (juce::String (static_cast<const char*> (bytes.getData()) + section, 15) != "JUCEPrivateData")
    {
        state.SkipWithError ("the private section is not where it was");
        return;
    }
    // Two shapes of some 2 MB that cost JUCE's own reader time in the square of their size.
    if (damage == Damage::stackedTrailers)
        bytes = CraftedState::stackedTrailers (good, 600000, 60000);
    else if (damage == Damage::manyNames)
        bytes = CraftedState::withSection (good, CraftedState::sectionOfManyNames (200000));
    else
        bytes = damaged (bytes, damage);

    Steinberg::tresult result = Steinberg::kResultOk;
    for (auto _ : state)
    {
        Steinberg::MemoryStream stream (bytes.getData(), (Steinberg::TSize) bytes.getSize());
        result = component->setState (&stream);
    }
    state.counters["kB"] = (double) bytes.getSize() / 1000.0;
    state.counters["loaded"] = result == Steinberg::kResultOk ? 1.0 : 0.0;
}
} // namespace

BENCHMARK (componentStateLoad)
    ->ArgNames ({ "damage", "size" })
    ->ArgsProduct ({ { (int) Damage::none, (int) Damage::countInFourBytes, (int) Damage::properties, (int) Damage::children }, { 1, 10 } })
    ->Args ({ (int) Damage::stackedTrailers, 1 })
    ->Args ({ (int) Damage::manyNames, 1 })
    ->ArgsProduct ({ { (int) Damage::ampersands }, { 2, 10, 64 } })
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime (0.5);
