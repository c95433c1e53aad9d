#pragma once

// The window's fixed 800 x 600 design, in design units. The editor scales these boxes into the
// window, and the skin tool draws its artwork from the very same numbers, so every invisible
// button and every value indicator sits exactly on its art. Header-only and free of JUCE so the
// build-time skin tool can use it without linking the plug-in.
namespace DesignLayout
{
struct Box
{
    float x, y, w, h;

    constexpr float right() const noexcept { return x + w; }
    constexpr float bottom() const noexcept { return y + h; }
    constexpr float centreX() const noexcept { return x + w * 0.5f; }
    constexpr float centreY() const noexcept { return y + h * 0.5f; }
};

constexpr float designWidth = 800.0f;
constexpr float designHeight = 600.0f;
constexpr int numSlots = 3;
constexpr int numPages = 8;

// Preset bar
constexpr Box menuButton { 250.0f, 7.0f, 25.0f, 25.0f };
constexpr Box savePresetButton { 275.0f, 7.0f, 25.0f, 25.0f };
constexpr Box presetBox { 300.0f, 7.0f, 200.0f, 25.0f };
constexpr Box previousPresetButton { 500.0f, 7.0f, 25.0f, 25.0f };
constexpr Box nextPresetButton { 525.0f, 7.0f, 25.0f, 25.0f };

// Stutter and refresh: the large knobs, their read-outs, sync toggles and progress bars
constexpr Box stutterKnob { 147.3f, 129.45f, 147.9f, 147.9f };
constexpr Box refreshKnob { 508.7f, 129.45f, 147.9f, 147.9f };
constexpr Box stutterTimeLabel { 156.85f, 193.6f, 128.8f, 19.6f };
constexpr Box refreshTimeLabel { 518.25f, 193.6f, 128.8f, 19.6f };
constexpr Box stutterSyncButton { 177.3f, 336.0f, 86.2f, 18.0f };
constexpr Box refreshSyncButton { 538.7f, 336.0f, 86.2f, 18.0f };
constexpr Box stutterProgressBar { 152.7f, 372.25f, 137.2f, 5.85f };
constexpr Box refreshProgressBar { 514.05f, 372.25f, 137.2f, 5.85f };

// The sync lamp is drawn at a fixed offset inside its toggle: a 12-unit circle at (2, 2).
constexpr float syncLampInset = 2.0f;
constexpr float syncLampDiameter = 12.0f;

// Centre buttons and the status line
constexpr Box aiGenButton { 338.8f, 326.8f, 44.3f, 47.4f };
constexpr Box freezeButton { 416.85f, 326.8f, 44.3f, 47.4f };
constexpr Box statusLine { 300.0f, 250.0f, 200.0f, 30.0f };

// Module slots
constexpr Box gearButtons[numSlots] { { 79.5f, 434.2f, 14.0f, 14.0f },
                                      { 311.4f, 434.2f, 14.0f, 14.0f },
                                      { 543.3f, 433.45f, 14.0f, 14.0f } };
constexpr Box pageButtons[2] { { 25.0f, 465.35f, 30.0f, 30.0f }, { 745.0f, 465.35f, 30.0f, 30.0f } };
constexpr Box slotKnobs[numSlots] { { 110.2f, 465.2f, 42.2f, 42.2f },
                                    { 342.45f, 465.2f, 42.2f, 42.2f },
                                    { 574.65f, 465.2f, 42.2f, 42.2f } };
constexpr Box slotMixKnobs[numSlots] { { 183.15f, 465.2f, 42.2f, 42.2f },
                                       { 415.4f, 465.2f, 42.2f, 42.2f },
                                       { 647.6f, 465.2f, 42.2f, 42.2f } };

// A slot knob's value label sits this many knob heights below the knob's top.
constexpr float slotLabelDrop = 1.2f;

// Input, mix and output sliders; their value labels float above them.
constexpr Box inputSlider { 103.05f, 564.8f, 129.4f, 8.45f };
constexpr Box mixSlider { 335.3f, 564.8f, 129.4f, 8.45f };
constexpr Box outputSlider { 567.5f, 564.8f, 129.4f, 8.45f };
constexpr float sliderLabelRaise = 25.0f;
constexpr float valueLabelHeight = 20.0f;

// Level meters: two bars per side, with a gap between left and right channel.
constexpr float inputMeterX = 43.05f;
constexpr float outputMeterX = 734.65f;
constexpr float meterY = 117.35f;
constexpr float meterWidth = 10.15f;
constexpr float meterHeight = 209.85f;
constexpr float meterGap = 2.0f;

// FX-module popup picture: panel, close mark, title and the control rows. A row is a name
// label, the control and a value label side by side, the three parted by two gaps that stay
// fxPopupRowGapPixels wide at every size; the block of rows is centred on the design's width.
constexpr Box fxPopupPanel { 140.0f, 130.0f, 520.0f, 440.0f };
constexpr Box fxPopupCloseButton { 600.0f, 150.0f, 25.0f, 25.0f };
constexpr Box fxPopupTitle { 275.0f, 150.0f, 250.0f, 24.0f };
constexpr float fxPopupRowTop = 190.0f;
constexpr float fxPopupRowStep = 35.0f;
constexpr float fxPopupRowHeight = 30.0f;
constexpr float fxPopupLabelWidth = 120.0f;
constexpr float fxPopupControlWidth = 180.0f;
constexpr int fxPopupRowGapPixels = 10;
constexpr int fxPopupMaxRows = 6;

// AI GEN popup picture, and the children that lie on its panel. The status line overlaps the
// Generate button.
constexpr Box aiGenPopupPanel { 150.0f, 100.0f, 500.0f, 400.0f };
constexpr Box aiGenPopupCloseButton { 600.0f, 125.0f, 25.0f, 25.0f };
constexpr Box aiGenPopupTitle { 275.0f, 118.0f, 250.0f, 40.0f };
constexpr Box aiGenPopupDescription { 175.0f, 180.0f, 450.0f, 150.0f };
constexpr Box aiGenPopupGenerateButton { 340.0f, 345.0f, 120.0f, 30.0f };
constexpr Box aiGenPopupStatus { 250.0f, 350.0f, 300.0f, 30.0f };
constexpr Box aiGenPopupResult { 175.0f, 385.0f, 450.0f, 100.0f };
constexpr unsigned int popupVeilArgb = 0xcc000000u;
} // namespace DesignLayout
