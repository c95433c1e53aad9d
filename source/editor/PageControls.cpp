/*
 * Runs the page arrows, the gear buttons and the binding of the module slots to the page held in
 * "pageNum". An arrow click writes the new page to that parameter in showPage, and
 * attachPageModules then reads it back through getCurrentPage, calls bindSlot once for each slot,
 * stores boundPage and calls onPageShown. rebindIfPageChanged compares the parameter with
 * boundPage, so a page set from anywhere else is picked up through the same path.
 */
#include "PageControls.h"
#include "../parameters/ParamIDs.h"

PageControls::PageControls (juce::AudioProcessorValueTreeState& p)
    : parameters (p)
{
    // Button 0 is the previous-page arrow and button 1 is the next-page arrow.
    pageButtons[0].onClick = [this] { showPreviousPage(); };
    pageButtons[1].onClick = [this] { showNextPage(); };
    pageButtons[0].setComponentID ("pageButton0");
    pageButtons[1].setComponentID ("pageButton1");
    for (auto& button : pageButtons)
    {
        button.setClickingTogglesState (false);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    for (int k = 0; k < ModuleSlots::slotsPerPage; ++k)
    {
        auto& gear = gearButtons[(size_t) k];
        gear.setComponentID ("gearButton" + juce::String (k));
        gear.setWantsKeyboardFocus (false);
        gear.setClickingTogglesState (false);
        gear.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // k is captured by value, so each gear reports its own slot. onGearClicked is read at
        // click time, so it can be set after construction.
        gear.onClick = [this, k] {
            if (onGearClicked)
                onGearClicked (k);
        };
    }
}

PageControls::~PageControls()
{
    // No button keeps a look-and-feel pointer once the buttons themselves are destroyed.
    clearLookAndFeels();
}

void PageControls::addTo (juce::Component& parent)
{
    for (auto& button : pageButtons)
        parent.addAndMakeVisible (button);
    for (auto& gear : gearButtons)
        parent.addAndMakeVisible (gear);
}

void PageControls::setLookAndFeels (juce::LookAndFeel* pageButton, juce::LookAndFeel* gearButton)
{
    for (auto& button : pageButtons)
        button.setLookAndFeel (pageButton);
    for (auto& gear : gearButtons)
        gear.setLookAndFeel (gearButton);
}

void PageControls::clearLookAndFeels()
{
    setLookAndFeels (nullptr, nullptr);
}

void PageControls::setAllVisible (bool shouldBeVisible)
{
    for (auto& gear : gearButtons)
        gear.setVisible (shouldBeVisible);
    for (auto& button : pageButtons)
        button.setVisible (shouldBeVisible);
}

int PageControls::getCurrentPage() const noexcept
{
    const auto* raw = parameters.getRawParameterValue (ParamIDs::pageNum);
    // A missing parameter gives 0. Otherwise the value is rounded, so 2.6 gives page 3.
    return raw != nullptr ? juce::roundToInt (raw->load()) : 0;
}

bool PageControls::attachPageModules()
{
    const int page = getCurrentPage();
    // boundPage is left as it was, so rebindIfPageChanged tries again on each call while the page
    // is out of range.
    if (! ModuleSlots::isValidPage (page))
        return false;

    if (bindSlot)
        for (int k = 0; k < ModuleSlots::slotsPerPage; ++k)
            bindSlot (k, ModuleSlots::row (page, k));

    // boundPage is recorded even when bindSlot is unset, so the same page is not rebound on every
    // timer call.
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
        // setValueNotifyingHost takes a normalised value, so the page is first snapped to the
        // range and then mapped into 0..1.
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) page)));
    }
    // Binding follows the value read back from the parameter after snapping. If there is no such
    // parameter, the current page is rebound.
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
    // The result is true only when the page differs and attachPageModules accepted it.
    if (getCurrentPage() == boundPage)
        return false;
    return attachPageModules();
}
