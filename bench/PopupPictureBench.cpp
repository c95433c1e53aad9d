// Making a popup's picture at a new window size, as the workers make it during a drag: JUCE's
// own resampling of the whole picture, side by side with the veil scaler's, which fills the
// one-colour veil and resamples only round the panel (the same pixels).
#include <benchmark/benchmark.h>
#include <juce_graphics/juce_graphics.h>
#include "editor/ScaledSkinCache.h"
#include "editor/SkinImages.h"
#include "editor/VeiledPictureScaler.h"
#include "editor/controls/FittedPictureComponent.h"

namespace
{
constexpr int width = 1580, height = 1185;

const juce::Image& master (bool aiGen)
{
    static const auto fx = ScaledSkinCache::halve (SkinImages::getFxPopupBackground());
    static const auto ai = ScaledSkinCache::halve (SkinImages::getAiGenPopupBackground());
    return aiGen ? ai : fx;
}

void fxPictureJuce (benchmark::State& state)
{
    const auto& source = master (false);
    for (auto _ : state)
        benchmark::DoNotOptimize (source.rescaled (width, height, juce::Graphics::highResamplingQuality));
}

void fxPictureVeiled (benchmark::State& state)
{
    const auto& source = master (false);
    for (auto _ : state)
        benchmark::DoNotOptimize (VeiledPictureScaler::rescaled (source, width, height));
}

void aiGenPictureJuce (benchmark::State& state)
{
    const auto& source = master (true);
    for (auto _ : state)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.drawImage (source, juce::Rectangle<int> (width, height).toFloat(), juce::RectanglePlacement::centred);
        benchmark::DoNotOptimize (image);
    }
}

void aiGenPictureVeiled (benchmark::State& state)
{
    const auto& source = master (true);
    for (auto _ : state)
        benchmark::DoNotOptimize (FittedPictureComponent::fit (source, width, height, 1.0f));
}
} // namespace

BENCHMARK (fxPictureJuce)->Unit (benchmark::kMillisecond);
BENCHMARK (fxPictureVeiled)->Unit (benchmark::kMillisecond);
BENCHMARK (aiGenPictureJuce)->Unit (benchmark::kMillisecond);
BENCHMARK (aiGenPictureVeiled)->Unit (benchmark::kMillisecond);
