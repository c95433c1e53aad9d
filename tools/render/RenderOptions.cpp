/*
 * Parses trellion-render's arguments left to right into RenderOptions, stopping at the first bad
 * one with a message in error. Path options resolve against the working directory, numeric options
 * are checked against fixed ranges, and --set pairs collect in settings. A repeated option
 * overwrites the earlier value, so the last one wins. Fields not named keep their defaults from
 * the header.
 */
#include "RenderOptions.h"

juce::String RenderOptions::usage()
{
    return "usage: trellion-render [options]\n"
           "  --plugin PATH       the Trellion.vst3 bundle (default: the one this build made)\n"
           "  --input FILE.wav    audio to play (default: a generated drum loop)\n"
           "  --output FILE.wav   where to write the result (default: ./trellion-render.wav)\n"
           "  --set id=value      set a parameter in its own unit, e.g. --set mix=80 (repeatable)\n"
           "  --preset FILE.trlp  apply a preset file before rendering\n"
           "  --factory N         apply factory preset N (0..249) before rendering\n"
           "  --load-state FILE   restore a saved plug-in state first (preset and --set apply on top)\n"
           "  --save-state FILE   save the plug-in state the render runs with\n"
           "  --bpm N             host tempo (default 120)\n"
           "  --rate N            sample rate of the generated loop (default 44100)\n"
           "  --block N           block size (default 512)\n"
           "  --bars N            length of the generated loop in bars (default 4)\n"
           "  --start N           timeline position of the first sample (default 0)\n"
           "  --stopped           render with the transport stopped\n";
}

bool RenderOptions::parse (const juce::StringArray& args, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // next advances i past the value it consumes, so the loop never reads that value as an
        // option. An option with no value after it fails.
        auto next = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= args.size()) { error = arg + " needs a value"; return false; }
            value = args[++i];
            return true;
        };
        // The character test rejects text such as "12abc" or "ten", which getDoubleValue would
        // quietly read as 12 or 0. Both bounds are inclusive, so --bpm 0 fails and --bpm 1 passes.
        auto number = [&] (double& value, double lo, double hi) -> bool
        {
            juce::String text;
            if (! next (text)) return false;
            value = text.getDoubleValue();
            if (! text.containsOnly ("0123456789.-+eE") || value < lo || value > hi)
            {
                error = arg + " takes a number from " + juce::String (lo) + " to " + juce::String (hi);
                return false;
            }
            return true;
        };

        juce::String text;
        double value = 0.0;
        // Help returns at once, and anything after it, even an unknown option, goes unchecked.
        if (arg == "--help" || arg == "-h") { wantsHelp = true; return true; }
        // getChildFile keeps an absolute path as it is and joins a relative one to the working
        // directory.
        if (arg == "--plugin")        { if (! next (text)) return false; bundle = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--input")    { if (! next (text)) return false; input = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--output")   { if (! next (text)) return false; output = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--preset")   { if (! next (text)) return false; preset = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--load-state") { if (! next (text)) return false; loadState = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--save-state") { if (! next (text)) return false; saveState = juce::File::getCurrentWorkingDirectory().getChildFile (text); }
        else if (arg == "--factory")  { if (! number (value, 0, 249)) return false; factoryIndex = (int) value; }
        else if (arg == "--bpm")      { if (! number (bpm, 1, 999)) return false; }
        else if (arg == "--rate")     { if (! number (sampleRate, 8000, 384000)) return false; }
        else if (arg == "--block")    { if (! number (value, 1, 65536)) return false; blockSize = (int) value; }
        else if (arg == "--bars")     { if (! number (value, 1, 64)) return false; bars = (int) value; }
        else if (arg == "--start")    { if (! number (value, 0, 1.0e12)) return false; startSample = (juce::int64) value; }
        else if (arg == "--stopped")  { playing = false; }
        else if (arg == "--set")
        {
            if (! next (text)) return false;
            if (! text.containsChar ('='))
            {
                error = "--set takes id=value";
                return false;
            }
            // The split is at the first '=', so any later '=' stays in the value. Both sides are
            // trimmed, so "mix = 80" gives mix → "80", and a repeated ID replaces the earlier
            // value.
            settings.set (text.upToFirstOccurrenceOf ("=", false, false).trim(),
                          text.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else
        {
            // Bare words with no option before them also land here.
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}
