// trellion-reference: renders the reference cases through the processor.
//   trellion-reference hashes [--full]        one "name hash" line per case (the checked-in file)
//   trellion-reference dump DIR [--full]      every render as raw floats, one file per case
//   trellion-reference compare DIR [--full]   renders again and reports the largest difference
// --plain-lanes runs the code for processors without wide registers, on any processor.
#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>
#include "ReferenceRenders.h"
#include "engine/modules/WideRegisters.h"

namespace
{
// The dump and compare modes both name each render file after its case, plus ".f32", so compare
// reads back exactly what dump wrote.
juce::File fileFor (const juce::File& dir, const ReferenceRenders::Case& c) { return dir.getChildFile (c.name + ".f32"); }

// Writes raw native-order floats with no header, one channel after another. For example, 2
// channels of 96000 samples take 768000 bytes.
void write (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::MemoryOutputStream out;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        out.write (audio.getReadPointer (ch), sizeof (float) * (size_t) audio.getNumSamples());
    file.replaceWithData (out.getData(), out.getDataSize());
}

// Renders every case again and checks it against the stored file, both bit for bit and by absolute
// difference. A missing file or one of the wrong size counts as differing.
int compare (const juce::File& dir, const std::vector<ReferenceRenders::Case>& cases)
{
    int identical = 0, close = 0, differing = 0;
    for (const auto& c : cases)
    {
        const auto audio = ReferenceRenders::render (c);
        juce::MemoryBlock stored;
        // The size must equal channels × samples floats exactly. A file from another block size,
        // length or channel count is reported as missing rather than compared.
        if (! fileFor (dir, c).loadFileAsData (stored)
            || stored.getSize() != sizeof (float) * (size_t) (audio.getNumChannels() * audio.getNumSamples()))
        {
            std::cout << c.name << " missing\n";
            ++differing;
            continue;
        }
        // k runs through the channels in turn, matching the planar layout that write produces.
        const auto* want = static_cast<const float*> (stored.getData());
        double worst = 0.0;
        int worstIndex = -1;
        bool same = true;
        for (int ch = 0, k = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i, ++k)
            {
                const float got = audio.getSample (ch, i);
                // The bitwise test makes "identical" mean the same bits, so -0.0 against +0.0
                // counts as not the same.
                same = same && std::memcmp (&got, want + k, sizeof (float)) == 0;
                const double d = std::abs ((double) got - (double) want[k]);
                // A NaN difference fails every ordered comparison, so it is recorded only while no
                // position has been recorded yet. Once worst is NaN, no later d > worst holds, and
                // NaN also fails the 1e-6 test below.
                if (d > worst || (std::isnan (d) && worstIndex < 0))
                {
                    worst = d;
                    worstIndex = k;
                }
            }
        if (same)
            ++identical;
        else
        {
            (worst <= 1.0e-6 ? close : differing) += 1;
            std::cout << c.name << " max difference " << worst << " at " << worstIndex << "\n";
        }
    }
    std::cout << identical << " identical, " << close << " within 1e-6, " << differing << " differing of " << cases.size() << "\n";
    // Only differing or missing cases make the exit status 1; close ones pass.
    return differing == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI init;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // The flags are removed before the word count is checked below, so they may stand anywhere on
    // the line.
    const bool full = args.contains ("--full");
    args.removeString ("--full");
    if (args.contains ("--plain-lanes"))
        usePlainLanesOnly();
    args.removeString ("--plain-lanes");
    const auto cases = full ? ReferenceRenders::fullCases() : ReferenceRenders::checkedCases();

    if (args.size() == 1 && args[0] == "hashes")
    {
        for (const auto& c : cases)
            std::cout << c.name << " " << juce::String::toHexString ((juce::int64) ReferenceRenders::hash (ReferenceRenders::render (c))) << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump")
    {
        // A relative DIR resolves against the working directory, and the directory is created if
        // it is absent.
        const juce::File dir (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
        dir.createDirectory();
        for (const auto& c : cases)
            write (fileFor (dir, c), ReferenceRenders::render (c));
        return 0;
    }
    if (args.size() == 2 && args[0] == "compare")
        return compare (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), cases);

    // Any other shape, including extra words, exits with 2 to set it apart from compare's 1.
    std::cerr << "usage: trellion-reference hashes|dump DIR|compare DIR [--full] [--plain-lanes]\n";
    return 2;
}
