#pragma once

#include <array>
#include <juce_core/juce_core.h>

// What the editor's three module slots show: per module, in chain order, the parameter of its
// main knob, its Mix, and the unit suffix that chooses the main knob's value text. Page p shows
// modules (p - 1) * 3 to (p - 1) * 3 + 2. Each knob also carries its "Range" twin.
struct ModuleSlotRow
{
    const char* mainId;
    const char* mixId;
    const char* suffix;

    juce::String mainRangeId() const { return juce::String (mainId) + "Range"; }
    juce::String mixRangeId() const { return juce::String (mixId) + "Range"; }
};

namespace ModuleSlots
{
inline constexpr int numPages = 8;
inline constexpr int slotsPerPage = 3;

inline constexpr std::array<ModuleSlotRow, numPages * slotsPerPage> table { {
    { "gateThreshold", "gateMix", " dB" },
    { "sidechainVol", "sidechainMix", " dB" },
    { "fadeVol", "fadeMix", " dB" },
    { "lopassFreq", "lopassMix", " Hz" },
    { "hipassFreq", "hipassMix", " Hz" },
    { "telephonePeak", "telephoneMix", " %" },
    { "saturationDrive", "saturationMix", " %" },
    { "distortionDrive", "distortionMix", " %" },
    { "exciterFreq", "exciterMix", " Hz" },
    { "bitcrusherBit", "bitcrusherMix", "" },
    { "lofiDegrade", "lofiMix", " %" },
    { "vinylAge", "vinylMix", " %" },
    { "vibratoRate", "vibratoMix", " Hz" },
    { "tremoloSpeed", "tremoloMix", " Hz" },
    { "tapesimWow", "tapesimMix", " %" },
    { "chorusDepth", "chorusMix", " %" },
    { "flangerDepth", "flangerMix", " %" },
    { "phaserDepth", "phaserMix", " %" },
    { "deesserFreq", "deesserMix", " Hz" },
    { "delayTime", "delayMix", " ms" },
    { "reverbTail", "reverbMix", " s" },
    { "spreadWidth", "spreadMix", " %" },
    { "compressorThreshold", "compressorMix", " dB" },
    { "limiterThreshold", "limiterMix", " dB" },
} };

constexpr bool isValidPage (int page) noexcept { return page >= 1 && page <= numPages; }

// The module shown in a slot of a page (page 1..8, slot 0..2).
constexpr int moduleIndex (int page, int slot) noexcept { return (page - 1) * slotsPerPage + slot; }

constexpr const ModuleSlotRow& row (int page, int slot) noexcept
{
    return table[(size_t) moduleIndex (page, slot)];
}

// The page arrows wrap at both ends.
constexpr int previousPage (int page) noexcept { return page > 1 ? page - 1 : numPages; }
constexpr int nextPage (int page) noexcept { return page < numPages ? page + 1 : 1; }
} // namespace ModuleSlots
