#include "PageControls.h"
#include "../processor/ParamIDs.h"

PageControls::PageControls (juce::AudioProcessorValueTreeState& p, Knobs main, Knobs mix)
    : parameters (p), mainKnobs (main), mixKnobs (mix)
{
    for (auto* knob : mainKnobs)
        jassert (knob != nullptr);
    for (auto* knob : mixKnobs)
        jassert (knob != nullptr);

    for (size_t k = 0; k < mainKnobs.size(); ++k)
    {
        for (auto* knob : { mainKnobs[k], mixKnobs[k] })
        {
            knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
        }
        mixKnobs[k]->setTextValueSuffix (" %");
    }

    pageButtons[0].onClick = [this] { showPreviousPage(); };
    pageButtons[1].onClick = [this] { showNextPage(); };
    for (auto& button : pageButtons)
    {
        button.setClickingTogglesState (false);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    for (int k = 0; k < ModuleSlots::slotsPerPage; ++k)
    {
        auto& gear = gearButtons[(size_t) k];
        gear.setWantsKeyboardFocus (false);
        gear.setClickingTogglesState (false);
        gear.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        gear.onClick = [this, k] {
            if (onGearClicked)
                onGearClicked (k);
        };
    }
}

PageControls::~PageControls()
{
    for (auto& a : mainAttachments)
        a.reset();
    for (auto& a : mixAttachments)
        a.reset();
    clearLookAndFeels();
}

void PageControls::addTo (juce::Component& parent)
{
    for (size_t k = 0; k < mainKnobs.size(); ++k)
    {
        parent.addAndMakeVisible (*mainKnobs[k]);
        parent.addAndMakeVisible (*mixKnobs[k]);
    }
    for (auto& button : pageButtons)
        parent.addAndMakeVisible (button);
    for (auto& gear : gearButtons)
        parent.addAndMakeVisible (gear);
}

void PageControls::setLookAndFeels (juce::LookAndFeel* smallKnob, juce::LookAndFeel* pageButton, juce::LookAndFeel* gearButton)
{
    for (size_t k = 0; k < mainKnobs.size(); ++k)
    {
        mainKnobs[k]->setLookAndFeel (smallKnob);
        mixKnobs[k]->setLookAndFeel (smallKnob);
    }
    for (auto& button : pageButtons)
        button.setLookAndFeel (pageButton);
    for (auto& gear : gearButtons)
        gear.setLookAndFeel (gearButton);
}

void PageControls::clearLookAndFeels()
{
    setLookAndFeels (nullptr, nullptr, nullptr);
}

void PageControls::setAllVisible (bool shouldBeVisible)
{
    for (size_t k = 0; k < mainKnobs.size(); ++k)
    {
        mainKnobs[k]->setVisible (shouldBeVisible);
        mixKnobs[k]->setVisible (shouldBeVisible);
        gearButtons[k].setVisible (shouldBeVisible);
    }
    for (auto& button : pageButtons)
        button.setVisible (shouldBeVisible);
}

int PageControls::getCurrentPage() const noexcept
{
    const auto* raw = parameters.getRawParameterValue (ParamIDs::pageNum);
    return raw != nullptr ? juce::roundToInt (raw->load()) : 0;
}

bool PageControls::attachPageModules()
{
    const int page = getCurrentPage();
    if (! ModuleSlots::isValidPage (page))
        return false;

    for (int k = 0; k < ModuleSlots::slotsPerPage; ++k)
    {
        const auto& row = ModuleSlots::row (page, k);
        auto& mainKnob = *mainKnobs[(size_t) k];
        auto& mixKnob = *mixKnobs[(size_t) k];

        mainAttachments[(size_t) k].reset();
        mixAttachments[(size_t) k].reset();
        mainAttachments[(size_t) k] = std::make_unique<SliderAttachment> (parameters, row.mainId, mainKnob);
        mixAttachments[(size_t) k] = std::make_unique<SliderAttachment> (parameters, row.mixId, mixKnob);

        if (onSlotBound)
            onSlotBound (k, row);

        if (mainKnob.getTextValueSuffix() != row.suffix)
            mainKnob.setTextValueSuffix (row.suffix);
    }

    boundPage = page;
    if (onPageShown)
        onPageShown();
    return true;
}

void PageControls::showPage (int page)
{
    if (auto* parameter = parameters.getParameter (ParamIDs::pageNum))
    {
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) page)));
    }
    attachPageModules();
}

void PageControls::showPreviousPage()
{
    showPage (ModuleSlots::previousPage (getCurrentPage()));
}

void PageControls::showNextPage()
{
    showPage (ModuleSlots::nextPage (getCurrentPage()));
}

bool PageControls::rebindIfPageChanged()
{
    if (getCurrentPage() == boundPage)
        return false;
    return attachPageModules();
}
