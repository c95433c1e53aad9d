#include "PLTrellionAudioProcessorEditor.h"
#include <algorithm>
#include "../processor/PLTrellionAudioProcessor.h"
#include "DisplayFont.h"
#include "WindowFrames.h"

namespace
{
namespace L = DesignLayout;

// Behind the letterbox margins when the window's shape differs from the design's 4:3.
const juce::Colour letterboxColour (0xff1b1c20);
const juce::Colour valueLabelBackground = juce::Colours::black.withAlpha ((juce::uint8) 178);
} // namespace

PLTrellionAudioProcessorEditor::PLTrellionAudioProcessorEditor (PLTrellionAudioProcessor& p, juce::AudioProcessorValueTreeState& tree)
    : AudioProcessorEditor (p), parameters (tree), trellionProcessor (p)
{
    for (auto* lf : std::initializer_list<ScaledLookAndFeel*> { &largeKnobLookAndFeel, &smallKnobLookAndFeel })
    {
        lf->setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
        lf->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00ffffff));
        lf->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00ffffff));
    }
    horizontalSliderLookAndFeel.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    horizontalSliderLookAndFeel.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    horizontalSliderLookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));

    // The parameters already hold the host's state: only the shown name follows the index.
    if (auto* index = parameters.getParameter (currentPresetIndexID))
        presetManager->setCurrentPresetIndex ((int) index->convertFrom0to1 (index->getValue()));

    buildInterface();

    // Made before the first size, so that its picture is readied along with the others.
    fxModulePopup = std::make_unique<FxModulePopup> (this, &parameters);
    fxModulePopup->setComponentID ("fxModulePopup");
    hostPopup (*fxModulePopup);

    pictures.setOnMade ([this] (WindowPictures::Id) { pictureMade(); });

    startTimer (timerIntervalMs);
    setOpaque (true);
    // The host resizes the window; a corner grip of our own would sit above the popups.
    setResizable (true, false);
    setResizeLimits (400, 300, 1600, 1200);
    setSize (800, 600);

    progressOverlay.setComponentID ("progressOverlay");
    addAndMakeVisible (progressOverlay);
}

PLTrellionAudioProcessorEditor::~PLTrellionAudioProcessorEditor()
{
    stopTimer();

    for (auto* slider : { &inputSlider, &mixSlider, &outputSlider })
    {
        slider->setLookAndFeel (nullptr);
        slider->removeListener (this);
    }
    for (size_t k = 0; k < slotKnobs.size(); ++k)
        for (auto* knob : { &slotKnobs[k], &slotMixKnobs[k] })
        {
            knob->setLookAndFeel (nullptr);
            knob->removeListener (this);
        }
}

//==============================================================================
// Building

void PLTrellionAudioProcessorEditor::buildInterface()
{
    // The time read-outs first, so that they lie beneath their knobs.
    timeControls.addTo (*this);
    timeControls.setLookAndFeels (&largeKnobLookAndFeel, &syncButtonLookAndFeel);

    setupSliders();
    setupSlotKnobs();
    setupValueLabels();
    setupPageControls();
    setupCentreButtons();
    setupMeters();
    setupPresetBar();
    attachMainParameters();
    pageControls.attachPageModules();
    presetBar.refreshPresetName();

    updateValueLabels();
    repaint();
}

void PLTrellionAudioProcessorEditor::setupSliders()
{
    const std::pair<HoverableSlider*, const char*> sliders[] { { &inputSlider, "inputSlider" },
                                                                 { &outputSlider, "outputSlider" },
                                                                 { &mixSlider, "mixSlider" } };
    for (auto [slider, id] : sliders)
    {
        slider->setComponentID (id);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (&horizontalSliderLookAndFeel);
        addAndMakeVisible (*slider);
    }
    // The units pick the value-text rule of each slider's label.
    inputSlider.setTextValueSuffix (" dB");
    outputSlider.setTextValueSuffix (" dB");
    mixSlider.setTextValueSuffix (" %");
}

void PLTrellionAudioProcessorEditor::setupSlotKnobs()
{
    for (size_t k = 0; k < slotKnobs.size(); ++k)
    {
        for (auto* knob : { &slotKnobs[k], &slotMixKnobs[k] })
        {
            knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob->setLookAndFeel (&smallKnobLookAndFeel);
            knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
            addAndMakeVisible (*knob);
        }
        slotKnobs[k].setComponentID ("slotKnob" + juce::String ((int) k));
        slotMixKnobs[k].setComponentID ("slotMixKnob" + juce::String ((int) k));
        slotMixKnobs[k].setTextValueSuffix (" %");
    }
}

void PLTrellionAudioProcessorEditor::setupValueLabels()
{
    const auto setUpLabel = [this] (HoverableLabel& label, juce::Slider& target, const juce::String& id) {
        label.setComponentID (id);
        label.setOwner (this, &target);
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (true, true, false);
        label.setColour (juce::Label::backgroundColourId, valueLabelBackground);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
        addChildComponent (label);
    };
    const auto setUpArea = [this] (LabelHoverArea& area, HoverableLabel& label) {
        area.setTargets (this, &label);
        addAndMakeVisible (area);
    };

    for (size_t k = 0; k < slotKnobs.size(); ++k)
    {
        const auto n = juce::String ((int) k);
        setUpLabel (slotValueLabels[k], slotKnobs[k], "slotValueLabel" + n);
        setUpLabel (slotMixValueLabels[k], slotMixKnobs[k], "slotMixValueLabel" + n);
        setUpArea (slotHoverAreas[k], slotValueLabels[k]);
        setUpArea (slotMixHoverAreas[k], slotMixValueLabels[k]);
    }

    setUpLabel (inputValueLabel, inputSlider, "inputValueLabel");
    setUpLabel (mixValueLabel, mixSlider, "mixValueLabel");
    setUpLabel (outputValueLabel, outputSlider, "outputValueLabel");
    inputValueLabel.setText ("Input", juce::dontSendNotification);
    mixValueLabel.setText ("Mix", juce::dontSendNotification);
    outputValueLabel.setText ("Output", juce::dontSendNotification);
    setUpArea (inputHoverArea, inputValueLabel);
    setUpArea (mixHoverArea, mixValueLabel);
    setUpArea (outputHoverArea, outputValueLabel);

    for (auto* slider : { &inputSlider, &mixSlider, &outputSlider })
        slider->addListener (this);
    for (size_t k = 0; k < slotKnobs.size(); ++k)
        for (auto* knob : { &slotKnobs[k], &slotMixKnobs[k] })
            knob->addListener (this);
}

void PLTrellionAudioProcessorEditor::setupCentreButtons()
{
    aiGenButton.setComponentID ("aiGenButton");
    aiGenButton.setClickingTogglesState (false);
    aiGenButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    aiGenButton.setAlpha (0.0f); // the skin draws it
    aiGenButton.onClick = [this] { onAiGenClicked(); };
    addAndMakeVisible (aiGenButton);

    addAndMakeVisible (freezeStatus.getButton());
    addAndMakeVisible (freezeStatus.getLabel());

    aiGenPopup.setComponentID ("aiGenPopup");
    hostPopup (aiGenPopup);
}

void PLTrellionAudioProcessorEditor::setupPageControls()
{
    pageControls.setLookAndFeels (&pageNumButtonLookAndFeel, &gearButtonLookAndFeel);
    pageControls.addTo (*this);
    pageControls.bindSlot = [this] (int slot, const ModuleSlotRow& row) { bindSlot (slot, { row.mainId, row.mixId, row.suffix }); };
    pageControls.onPageShown = [this] {
        repaint();
        // A new page redraws the whole window: drawn now, not at the display's next frame tick,
        // which would add up to a frame's wait (17 ms at 60 Hz) to every flip. The window still
        // waits while its last frame is on its way to the screen, so no frame is drawn over.
        WindowFrames::drawPendingNow (*this);
    };
    pageControls.onGearClicked = [this] (int slot) { onGearClicked (slot); };
}

void PLTrellionAudioProcessorEditor::setupMeters()
{
    for (int i = 0; i < 2; ++i)
    {
        inputMeters[(size_t) i].setComponentID ("inputMeter" + juce::String (i));
        outputMeters[(size_t) i].setComponentID ("outputMeter" + juce::String (i));
        addAndMakeVisible (inputMeters[(size_t) i]);
        addAndMakeVisible (outputMeters[(size_t) i]);
    }
}

void PLTrellionAudioProcessorEditor::setupPresetBar()
{
    presetBar.setLookAndFeels (&burgerMenuLookAndFeel, &presetSaveLookAndFeel, &presetDropdownLookAndFeel, &presetNavLookAndFeel);
    presetBar.addTo (*this);
    // A preset, a file or a reset may change the page and the stutter and refresh settings.
    presetBar.onParametersReplaced = [this] {
        pageControls.attachPageModules();
        timeControls.updateTimeLabels();
        resized();
    };
    presetBar.showMessage = [this] (const juce::String& text) { freezeStatus.showMessage (text, FreezeStatus::noticeTicks); };
}

void PLTrellionAudioProcessorEditor::attachMainParameters()
{
    timeControls.attach();
    inputAttachment = std::make_unique<SliderAttachment> (parameters, ParamIDs::input, inputSlider);
    mixAttachment = std::make_unique<SliderAttachment> (parameters, ParamIDs::mix, mixSlider);
    outputAttachment = std::make_unique<SliderAttachment> (parameters, ParamIDs::output, outputSlider);
}

void PLTrellionAudioProcessorEditor::bindSlot (int slot, const SlotParameters& ids)
{
    const auto k = (size_t) slot;
    if (k >= slotKnobs.size())
        return;

    slotKnobAttachments[k].reset();
    slotMixAttachments[k].reset();
    slotKnobAttachments[k] = std::make_unique<SliderAttachment> (parameters, ids.mainId, slotKnobs[k]);
    slotMixAttachments[k] = std::make_unique<SliderAttachment> (parameters, ids.mixId, slotMixKnobs[k]);
    slotKnobs[k].setParameterIds (ids.mainId, ids.mainId + "Range");
    slotMixKnobs[k].setParameterIds (ids.mixId, ids.mixId + "Range");
    if (slotKnobs[k].getTextValueSuffix() != ids.suffix)
        slotKnobs[k].setTextValueSuffix (ids.suffix);
    repaint();
}

//==============================================================================
// Layout

void PLTrellionAudioProcessorEditor::resized()
{
    // The pictures first, so the workers make them while this thread lays the window out.
    // A size given before the window is on screen counts as settled at once: nothing is being
    // dragged yet, and the window readies all its pictures at the size it opens at.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    lastResizeMs = getPeer() != nullptr ? now : now - sizeSettleMs;
    allPicturesExpected = false;
    expectPictures();

    const DesignScale design (getWidth(), getHeight());
    const auto s = design.getScale();
    for (auto* lf : std::initializer_list<ScaledLookAndFeel*> { &largeKnobLookAndFeel, &syncButtonLookAndFeel,
                                                                &horizontalSliderLookAndFeel, &burgerMenuLookAndFeel,
                                                                &presetSaveLookAndFeel, &presetDropdownLookAndFeel,
                                                                &presetNavLookAndFeel })
        lf->setScale (s);

    layoutTimeControls (design);
    layoutSliders (design);
    layoutSlots (design);
    layoutCentreButtons (design);
    layoutMeters (design);
    layoutPresetBar (design);
    layoutValueLabels (design);

    progressOverlay.setBounds (design.getDesignArea());
    progressOverlay.setScale (s);
    // Last: an open popup takes its picture as it is laid out, from the worker making it.
    layoutPopups();
}

bool PLTrellionAudioProcessorEditor::sizeSettled() const
{
    return juce::Time::getMillisecondCounterHiRes() - lastResizeMs >= sizeSettleMs;
}

void PLTrellionAudioProcessorEditor::layoutTimeControls (const DesignScale& design)
{
    const struct { TimeControls::Side side; const L::Box& knob; const L::Box& label; const L::Box& sync; } sides[] {
        { TimeControls::stutter, L::stutterKnob, L::stutterTimeLabel, L::stutterSyncButton },
        { TimeControls::refresh, L::refreshKnob, L::refreshTimeLabel, L::refreshSyncButton },
    };
    for (const auto& side : sides)
    {
        auto& g = timeControls.get (side.side);
        g.freeKnob.setBounds (design.place (side.knob));
        g.bpmKnob.setBounds (design.place (side.knob));
        g.freeLabel.setBounds (design.place (side.label));
        g.bpmLabel.setBounds (design.place (side.label));
        g.syncButton.setBounds (design.place (side.sync));
    }
    const auto s = design.getScale();
    timeControls.setReadoutFont (DisplayFont::make (18.0f * s, 0.15f * s));
}

void PLTrellionAudioProcessorEditor::layoutPresetBar (const DesignScale& design)
{
    presetBar.getMenuButton().setBounds (design.place (L::menuButton));
    presetBar.getSaveButton().setBounds (design.place (L::savePresetButton));
    presetBar.getPresetBox().setBounds (design.place (L::presetBox));
    presetBar.getPreviousButton().setBounds (design.place (L::previousPresetButton));
    presetBar.getNextButton().setBounds (design.place (L::nextPresetButton));
}

void PLTrellionAudioProcessorEditor::layoutMeters (const DesignScale& design)
{
    for (int i = 0; i < 2; ++i)
    {
        for (auto [meter, side] : { std::pair (&inputMeters[(size_t) i], 0), std::pair (&outputMeters[(size_t) i], 1) })
        {
            meter->setBounds (design.meterBounds (side, i));
            meter->setScale (design.getScale());
        }
    }
}

void PLTrellionAudioProcessorEditor::layoutSliders (const DesignScale& design)
{
    inputSlider.setBounds (design.place (L::inputSlider));
    mixSlider.setBounds (design.place (L::mixSlider));
    outputSlider.setBounds (design.place (L::outputSlider));
}

void PLTrellionAudioProcessorEditor::layoutSlots (const DesignScale& design)
{
    for (size_t k = 0; k < slotKnobs.size(); ++k)
    {
        slotKnobs[k].setBounds (design.place (L::slotKnobs[k]));
        slotMixKnobs[k].setBounds (design.place (L::slotMixKnobs[k]));
        pageControls.getGearButton ((int) k).setBounds (design.place (L::gearButtons[k]));
    }
    for (int i = 0; i < 2; ++i)
        pageControls.getPageButton (i).setBounds (design.place (L::pageButtons[i]));
}

void PLTrellionAudioProcessorEditor::layoutCentreButtons (const DesignScale& design)
{
    aiGenButton.setBounds (design.place (L::aiGenButton));
    freezeStatus.getButton().setBounds (design.place (L::freezeButton));
    freezeStatus.getLabel().setBounds (design.statusLineBounds());
    freezeStatus.setScale (design.getScale());
}

void PLTrellionAudioProcessorEditor::layoutValueLabels (const DesignScale& design)
{
    const std::pair<HoverableLabel*, HoverableSlider*> sliderLabels[] {
        { &inputValueLabel, &inputSlider }, { &mixValueLabel, &mixSlider }, { &outputValueLabel, &outputSlider }
    };
    for (auto [label, slider] : sliderLabels)
        label->setBounds (design.sliderLabelBounds (slider->getBounds()));

    for (size_t k = 0; k < slotKnobs.size(); ++k)
    {
        slotValueLabels[k].setBounds (design.slotLabelBounds (slotKnobs[k].getBounds(), false));
        slotMixValueLabels[k].setBounds (design.slotLabelBounds (slotMixKnobs[k].getBounds(), true));
    }

    const std::pair<LabelHoverArea*, HoverableLabel*> areas[] {
        { &inputHoverArea, &inputValueLabel },       { &mixHoverArea, &mixValueLabel },
        { &outputHoverArea, &outputValueLabel },     { &slotHoverAreas[0], &slotValueLabels[0] },
        { &slotHoverAreas[1], &slotValueLabels[1] }, { &slotHoverAreas[2], &slotValueLabels[2] },
        { &slotMixHoverAreas[0], &slotMixValueLabels[0] }, { &slotMixHoverAreas[1], &slotMixValueLabels[1] },
        { &slotMixHoverAreas[2], &slotMixValueLabels[2] }
    };
    for (auto [area, label] : areas)
        area->setBounds (label->getBounds());

    const juce::Font labelFont (12.0f * design.getScale(), juce::Font::plain);
    for (const auto& binding : valueLabelBindings)
        binding.label->setFont (labelFont);
}

void PLTrellionAudioProcessorEditor::layoutPopups()
{
    for (auto& popup : hostedPopups)
        if (popup != nullptr)
            popup->setBounds (getLocalBounds());
}

void PLTrellionAudioProcessorEditor::expectPictures()
{
    const auto area = DesignScale (getWidth(), getHeight()).getDesignArea();
    if (area.isEmpty())
        return;

    const auto page = juce::jlimit (1, ModuleSlots::numPages, pageControls.getCurrentPage());
    const auto expectPage = [&] (int p) { pictures.expect (WindowPictures::pageSkin (p), { area.getWidth(), area.getHeight() }); };
    // The popups cover the whole window.
    const auto expectPopups = [this] (bool open) {
        if (fxModulePopup != nullptr && fxModulePopup->isPopupOpen() == open)
            fxModulePopup->expectBackground (getWidth(), getHeight());
        if (aiGenPopup.isVisible() == open)
            aiGenPopup.expectBackground (getWidth(), getHeight());
    };

    // What a new size shows at once comes first: two workers make it while this thread lays
    // the window out, and the paint takes their results. The rest waits until the size has
    // settled, so that while the window is dragged the workers are free for what it shows.
    const auto settled = sizeSettled();
    pictures.setResizing (! settled);
    expectPage (page);
    expectPopups (true);
    if (! settled)
        return;
    expectPage (ModuleSlots::nextPage (page));
    expectPage (ModuleSlots::previousPage (page));
    expectPopups (false);
    for (int p = 1; p <= ModuleSlots::numPages; ++p)
        expectPage (p);
    allPicturesExpected = true;
}

std::vector<WindowPictures::Progress> PLTrellionAudioProcessorEditor::getPictureProgress() const
{
    const auto area = DesignScale (getWidth(), getHeight()).getDesignArea();
    const auto page = shownPage();
    std::vector<WindowPictures::Progress> shown { pictures.progress (WindowPictures::pageSkin (page), { area.getWidth(), area.getHeight() },
                                                                     skinCache.holds (page, area.getWidth(), area.getHeight()) && skinDrawnWhole) };
    if (fxModulePopup != nullptr && fxModulePopup->isPopupOpen())
        shown.push_back (fxModulePopup->getBackgroundProgress());
    if (aiGenPopup.isVisible())
        shown.push_back (aiGenPopup.getBackgroundProgress());
    return shown;
}

bool PLTrellionAudioProcessorEditor::showsEveryPictureAtItsSize() const
{
    const auto shown = getPictureProgress();
    return std::all_of (shown.begin(), shown.end(), [] (auto p) { return p == WindowPictures::Progress::drawn; });
}

void PLTrellionAudioProcessorEditor::pictureMade()
{
    using Progress = WindowPictures::Progress;
    const auto shown = getPictureProgress();
    // A picture that stood in, or one not drawn at this size yet, gives way to the one made.
    if (std::find (shown.begin(), shown.end(), Progress::made) == shown.end())
        return;
    if (fxModulePopup != nullptr && fxModulePopup->isPopupOpen() && fxModulePopup->getBackgroundProgress() == Progress::made)
        fxModulePopup->updateBackground(); // takes it without waiting: it is made
    repaint();
    // Once all the window shows is made at its size, it is drawn now, in one paint: the
    // display's next frame tick would add up to a frame's wait (17 ms at 60 Hz) to each new
    // size. The window still waits while its last frame is on its way to the screen.
    if (std::find (shown.begin(), shown.end(), Progress::notMade) == shown.end())
        WindowFrames::drawPendingNow (*this);
}

//==============================================================================
// Painting

void PLTrellionAudioProcessorEditor::paint (juce::Graphics& g)
{
    const DesignScale design (getWidth(), getHeight());
    const auto area = design.getDesignArea();
    const auto page = shownPage();

    // The skin is opaque: only the margins around it are filled.
    const bool stoodIn = ! skinCache.holds (page, area.getWidth(), area.getHeight());
    const auto skin = skinCache.get (page, area.getWidth(), area.getHeight());
    juce::RectangleList<int> margins (getLocalBounds());
    if (skin.isValid())
        margins.subtract (area);
    g.setColour (letterboxColour);
    g.fillRectList (margins);
    if (skin.getBounds() == area.withZeroOrigin())
    {
        g.drawImageAt (skin, area.getX(), area.getY());
        skinDrawnWhole = (skinDrawnWhole && ! stoodIn) || g.getClipBounds().contains (area);
        // A paint of part of the window (a meter, a caret) took the skin made at this size: the
        // rest of the window still shows the stand-in, and no other paint may be coming for it.
        if (! skinDrawnWhole)
            repaint (area);
    }
    else if (skin.isValid())
        g.drawImage (skin, area.toFloat()); // standing in at a new size until it is made there

    if (progressOverlay.isVisible())
        paintProgressBars (g, design);
}

int PLTrellionAudioProcessorEditor::shownPage() const
{
    return pageNumValue != nullptr ? juce::roundToInt (pageNumValue->load()) : 1;
}

void PLTrellionAudioProcessorEditor::paintProgressBars (juce::Graphics& g, const DesignScale& design) const
{
    // The progress the timer last handed to the overlay, which repaints exactly the extents
    // those values cover: read again from the engine here, a bar could outgrow the repainted area.
    using Bar = ProgressIndicator::Bar;
    const auto origin = design.getDesignArea().getPosition().toFloat();
    const auto s = design.getScale();
    g.setColour (juce::Colours::white);
    g.fillRect (ProgressIndicator::barArea (Bar::stutter, progressOverlay.getStutterProgress(), s) + origin);
    g.fillRect (ProgressIndicator::barArea (Bar::refresh, progressOverlay.getRefreshProgress(), s) + origin);
}

void PLTrellionAudioProcessorEditor::timerCallback()
{
    freezeStatus.tick();

    if (! allPicturesExpected && sizeSettled())
        expectPictures();

    // A popup hides the overlay with the main controls; it comes back at once, beneath the popup.
    if (! progressOverlay.isVisible())
        progressOverlay.setVisible (true);
    progressOverlay.setStutterProgress (trellionProcessor.engine.getStutterProgress());
    progressOverlay.setRefreshProgress (trellionProcessor.engine.getRefreshProgress());

    for (int i = 0; i < 2; ++i)
    {
        inputMeters[(size_t) i].setLevel (trellionProcessor.getInputLevel (i));
        outputMeters[(size_t) i].setLevel (trellionProcessor.getOutputLevel (i));
    }

    timeControls.handlePendingChanges();
    pageControls.rebindIfPageChanged(); // repaints the whole window when the page changed

    for (size_t k = 0; k < slotKnobs.size(); ++k)
        for (auto* knob : { &slotKnobs[k], &slotMixKnobs[k] })
            knob->repaintIfRangeMoved();
}

//==============================================================================
// Value labels

std::array<PLTrellionAudioProcessorEditor::ValueLabelBinding, 9> PLTrellionAudioProcessorEditor::makeValueLabelBindings()
{
    using M = ValueText::MinusInfinity;
    return { {
        { &inputValueLabel, &inputSlider, M::below, M::below },
        { &mixValueLabel, &mixSlider, M::never, M::never },
        { &outputValueLabel, &outputSlider, M::below, M::below },
        { &slotValueLabels[0], &slotKnobs[0], M::atOrBelow, M::below },
        { &slotMixValueLabels[0], &slotMixKnobs[0], M::never, M::never },
        { &slotValueLabels[1], &slotKnobs[1], M::atOrBelow, M::below },
        { &slotMixValueLabels[1], &slotMixKnobs[1], M::never, M::never },
        { &slotValueLabels[2], &slotKnobs[2], M::atOrBelow, M::below },
        { &slotMixValueLabels[2], &slotMixKnobs[2], M::never, M::never },
    } };
}

void PLTrellionAudioProcessorEditor::showValueLabel (HoverableLabel* label)
{
    if (label == nullptr || label->isVisible())
        return;

    for (const auto& binding : valueLabelBindings)
        if (binding.label == label)
            label->setText (ValueText::format (binding.control->getValue(), binding.control->getTextValueSuffix(), binding.whenShown),
                            juce::dontSendNotification);

    label->setVisible (true);
    label->toFront (false);
}

void PLTrellionAudioProcessorEditor::updateValueLabels()
{
    for (const auto& binding : valueLabelBindings)
        if (binding.label->isVisible())
            binding.label->setText (ValueText::format (binding.control->getValue(), binding.control->getTextValueSuffix(), binding.whenUpdated),
                                    juce::dontSendNotification);
}

void PLTrellionAudioProcessorEditor::sliderValueChanged (juce::Slider*)
{
    updateValueLabels();
}

//==============================================================================
// Popups

void PLTrellionAudioProcessorEditor::hideMainControls()
{
    setSlotControlsVisible (false);
    setSliderControlsVisible (false);
    hideValueLabels();
    timeControls.setAllVisible (false);
    setCentreButtonsVisible (false);
    progressOverlay.setVisible (false);
}

void PLTrellionAudioProcessorEditor::showMainControls()
{
    // The value labels stay hidden: they appear on hover. The time knobs follow their sync.
    setSlotControlsVisible (true);
    setSliderControlsVisible (true);
    timeControls.setAllVisible (true);
    setCentreButtonsVisible (true);
    progressOverlay.setVisible (true);
}

void PLTrellionAudioProcessorEditor::popupOpened (juce::Component&)
{
    hideMainControls();
}

void PLTrellionAudioProcessorEditor::popupClosed (juce::Component& popup)
{
    for (auto& other : hostedPopups)
        if (other != nullptr && other.getComponent() != &popup && other->isVisible())
            return;
    showMainControls();
}

void PLTrellionAudioProcessorEditor::setSlotControlsVisible (bool visible)
{
    for (size_t k = 0; k < slotKnobs.size(); ++k)
        for (juce::Component* c : { (juce::Component*) &slotKnobs[k], (juce::Component*) &slotMixKnobs[k],
                                    (juce::Component*) &slotHoverAreas[k], (juce::Component*) &slotMixHoverAreas[k] })
            c->setVisible (visible);
    pageControls.setAllVisible (visible);
}

void PLTrellionAudioProcessorEditor::setSliderControlsVisible (bool visible)
{
    for (juce::Component* c : { (juce::Component*) &inputSlider, (juce::Component*) &mixSlider, (juce::Component*) &outputSlider,
                                (juce::Component*) &inputHoverArea, (juce::Component*) &mixHoverArea, (juce::Component*) &outputHoverArea })
        c->setVisible (visible);
}

void PLTrellionAudioProcessorEditor::setCentreButtonsVisible (bool visible)
{
    // The status line is left alone: a message still counting down stays.
    aiGenButton.setVisible (visible);
    freezeStatus.getButton().setVisible (visible);
    for (auto* meter : { &inputMeters[0], &inputMeters[1], &outputMeters[0], &outputMeters[1] })
        meter->setVisible (visible);
    presetBar.setAllVisible (visible);
}

void PLTrellionAudioProcessorEditor::hideValueLabels()
{
    for (const auto& binding : valueLabelBindings)
        binding.label->setVisible (false);
}

void PLTrellionAudioProcessorEditor::hostPopup (juce::Component& popup)
{
    popup.setVisible (false);
    addChildComponent (popup);
    popup.setBounds (getLocalBounds());
    hostedPopups.emplace_back (&popup);
}

void PLTrellionAudioProcessorEditor::openPopupOverEditor (juce::Component& popup)
{
    popup.setBounds (getLocalBounds());
    popup.setVisible (true);
    popup.toFront (false);
    repaint();
}

void PLTrellionAudioProcessorEditor::onGearClicked (int slot)
{
    // showForSlot has the main controls hidden; the popup then lies over the whole window.
    if (fxModulePopup == nullptr)
        return;
    fxModulePopup->showForSlot (slot);
    openPopupOverEditor (*fxModulePopup);
}

void PLTrellionAudioProcessorEditor::onAiGenClicked()
{
    openAiGenPopup();
}

void PLTrellionAudioProcessorEditor::openAiGenPopup()
{
    aiGenPopup.showPopup();
    openPopupOverEditor (aiGenPopup);
}
