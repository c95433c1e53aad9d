// trellion-render: plays audio through the built Trellion VST3, the way a DAW would, and writes
// the result. It is the demo of the README and the host of the integration tests.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <iostream>

#include "HostedPlugin.h"
#include "RenderOptions.h"
#include "SimulatedPlayHead.h"
#include "TestLoop.h"
#include "PresetSource.h"

namespace
{
// Every failure ends with exit status 1 and the tool's name as a prefix.
int fail (const juce::String& message)
{
    std::cerr << "trellion-render: " << message << std::endl;
    return 1;
}

// The generated loop uses --rate. A WAV input keeps its own rate, and that rate then prepares the
// plug-in and stamps the output.
bool readInput (const RenderOptions& options, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    if (options.input == juce::File())
    {
        sampleRate = options.sampleRate;
        audio = makeTestLoop (sampleRate, options.bpm, options.bars);
        return true;
    }

    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));
    if (reader == nullptr)
    {
        error = "cannot read " + options.input.getFullPathName() + " as WAV";
        return false;
    }
    // The limit scales with the file's rate, 28.8 million samples at 48 kHz, and keeps the int
    // casts below in range.
    if (reader->lengthInSamples > (juce::int64) reader->sampleRate * 600)
    {
        error = "input longer than ten minutes";
        return false;
    }
    sampleRate = reader->sampleRate;
    audio.setSize (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    RenderOptions options;
    // This is set before parse, so --plugin replaces it.
    options.bundle = juce::File (TRELLION_DEFAULT_BUNDLE);
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    juce::String error;
    if (! options.parse (args, error))
        return fail (error + "\n" + RenderOptions::usage());
    if (options.wantsHelp)
    {
        std::cout << RenderOptions::usage();
        return 0;
    }

    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    if (! readInput (options, audio, sampleRate, error))
        return fail (error);

    auto plugin = HostedPlugin::load (options.bundle, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        return fail (error);

    // The buffer and every block handed to the plug-in have two channels, so nothing but stereo in
    // and out will do.
    if (! plugin->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } }))
        return fail ("the plug-in refused a stereo layout");

    if (options.loadState != juce::File())
    {
        juce::MemoryBlock state;
        if (! options.loadState.loadFileAsData (state) || state.isEmpty())
            return fail ("cannot read a state from " + options.loadState.getFullPathName());
        // The saved state is restored first, so preset values and --set land on top of it.
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    juce::StringPairArray presetValues;
    if (! PresetSource::collect (options, presetValues, error))
        return fail (error);

    auto apply = [&] (const juce::StringPairArray& values) -> bool
    {
        for (const auto& key : values.getAllKeys())
        {
            const auto text = values[key];
            // Uses the same character test as the option parser. One unknown ID or bad value stops
            // the whole run and names the key.
            if (! text.containsOnly ("0123456789.-+eE") || ! HostedPlugin::setParameter (*plugin, key, text.getFloatValue()))
            {
                error = "cannot set " + key + " to " + text;
                return false;
            }
        }
        return true;
    };
    // Preset values go in before --set, so an explicit --set wins for the same ID.
    if (! apply (presetValues) || ! apply (options.settings))
        return fail (error);

    // The state is saved after every parameter is applied but before processing, so it is the
    // state the render ran with.
    if (options.saveState != juce::File())
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        if (! options.saveState.replaceWithData (state.getData(), state.getSize()))
            return fail ("cannot write " + options.saveState.getFullPathName());
    }

    SimulatedPlayHead playHead;
    playHead.bpm = options.bpm;
    playHead.playing = options.playing;
    playHead.sampleRate = sampleRate;
    // playHead lives on main's stack until after releaseResources, so the plug-in never reads it
    // once it is gone.
    plugin->setPlayHead (&playHead);
    plugin->prepareToPlay (sampleRate, options.blockSize);

    juce::MidiBuffer midi;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // The last block may be short: 10000 samples in blocks of 512 give 19 full blocks and one of
    // 272.
    for (int start = 0; start < audio.getNumSamples(); start += options.blockSize)
    {
        const int n = std::min (options.blockSize, audio.getNumSamples() - start);
        // The block points into audio without copying, so processing overwrites the input in
        // place, and audio ends up holding the result.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        // Each block reports its own start on the timeline, offset by --start.
        playHead.timeInSamples = options.startSample + start;
        plugin->processBlock (block, midi);
    }
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    plugin->releaseResources();

    // The old file is deleted first, because a JUCE FileOutputStream appends to an existing file.
    options.output.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (options.output.createOutputStream());
    if (stream == nullptr)
        return fail ("cannot write " + options.output.getFullPathName());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return fail ("cannot write " + options.output.getFullPathName());
    // Once the writer is created it owns the stream; releasing it here keeps the stream from being
    // deleted twice.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Destroying the writer flushes it and completes the file before the summary is printed.
    writer.reset();

    const double duration = audio.getNumSamples() / sampleRate;
    float peak = 0.0f;
    double sumSquares = 0.0;
    for (int ch = 0; ch < 2; ++ch)
    {
        peak = std::max (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
        const float r = audio.getRMSLevel (ch, 0, audio.getNumSamples());
        sumSquares += (double) r * r;
    }
    // The per-channel RMS levels are combined as the square root of their mean square: 0.1 and 0.3
    // give about 0.224.
    const double rmsLevel = std::sqrt (sumSquares / 2.0);

    std::cout << "hosted " << plugin->getName() << " with " << plugin->getParameters().size() << " parameters\n"
              << "wrote " << options.output.getFullPathName() << "\n"
              << "peak " << juce::Decibels::gainToDecibels (peak, -120.0f) << " dBFS, rms "
              << juce::Decibels::gainToDecibels ((float) rmsLevel, -120.0f) << " dBFS\n"
              << "processed " << duration << " s of audio in " << seconds << " s ("
              << (seconds > 0 ? duration / seconds : 0.0) << "x real time)" << std::endl;
    return 0;
}
