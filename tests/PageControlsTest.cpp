/*
 * Tests the module slot table and the page controls that rebind three knob pairs as the host's
 * page parameter changes. The Slots fixture owns a processor, three main and three mix sliders,
 * and a PageControls. Its bindSlot callback does what the editor does: it records the bound range
 * id, reattaches both sliders and sets the unit suffix. Tests move page through the parameter or
 * the arrow buttons, call attachPageModules or rebindIfPageChanged, then turn the bound knobs to
 * check they reach the right parameters.
 */
#include <gtest/gtest.h>
#include "editor/PageControls.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParamIDs.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
struct Slots
{
    // Binds as the editor does: attachments for the two knobs and the main knob's unit.
    Slots() : controls (processor.parameters)
    {
        controls.bindSlot = [this] (int slot, const ModuleSlotRow& row) {
            const auto k = (size_t) slot;
            boundIds[k] = row.mainRangeId();
            // Old attachments are dropped before new ones are made, so no slider ever has two
            // attachments at once.
            mainAttachments[k].reset();
            mixAttachments[k].reset();
            mainAttachments[k] = std::make_unique<Attachment> (processor.parameters, row.mainId, main[k]);
            mixAttachments[k] = std::make_unique<Attachment> (processor.parameters, row.mixId, mix[k]);
            main[k].setTextValueSuffix (row.suffix);
        };
        controls.onPageShown = [this] { ++pagesShown; };
    }

    void setPageFromHost (int page)
    {
        auto* p = processor.parameters.getParameter (ParamIDs::pageNum);
        // setValueNotifyingHost takes a normalised value, so the page number is converted first.
        p->setValueNotifyingHost (p->convertTo0to1 ((float) page));
    }

    // Reads the raw value in the parameter's own units, not normalised.
    float value (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    PLTrellionAudioProcessor processor;
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    // Sliders are declared before their attachments and controls last, so on destruction controls
    // goes first and every attachment goes before its slider and the processor.
    std::array<juce::Slider, 3> main, mix;
    std::array<std::unique_ptr<Attachment>, 3> mainAttachments, mixAttachments;
    std::array<juce::String, 3> boundIds;
    int pagesShown = 0;
    PageControls controls;
};

// A knob bound to a parameter moves that parameter: turn it to the top of its range.
void expectKnobMoves (Slots& s, juce::Slider& knob, const char* id)
{
    // sendNotificationSync makes the attachment write the parameter before the check reads it.
    knob.setValue (knob.getMaximum(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (s.value (id), (float) knob.getMaximum()) << id;
}
} // namespace

TEST (ModuleSlotTable, RowsNameEachModulesParametersInChainOrder)
{
    PLTrellionAudioProcessor processor;
    // Each row's four ids must exist. The main parameter's module must equal the row index, which
    // ties table order to chain order.
    for (int m = 0; m < (int) ModuleSlots::table.size(); ++m)
    {
        const auto& row = ModuleSlots::table[(size_t) m];
        for (const juce::String& id : { juce::String (row.mainId), row.mainRangeId(), juce::String (row.mixId), row.mixRangeId() })
            EXPECT_NE (processor.parameters.getParameter (id), nullptr) << id;

        const auto* param = std::find_if (parameterTable.begin(), parameterTable.end(),
                                         [&] (const ParamSpec& p) { return juce::String (p.id) == row.mainId; });
        ASSERT_NE (param, parameterTable.end());
        EXPECT_EQ (param->module, m) << row.mainId;
    }
    // Page 4 slot 0 has no unit; page 7 has " ms" in slot 1 and " s" in slot 2.
    EXPECT_EQ (juce::String (ModuleSlots::row (4, 0).suffix), juce::String());
    EXPECT_EQ (juce::String (ModuleSlots::row (7, 1).suffix), " ms");
    EXPECT_EQ (juce::String (ModuleSlots::row (7, 2).suffix), " s");
}

TEST (PageControls, ArrowsWrap)
{
    // Page 1 wraps back to 8 and page 8 wraps forward to 1.
    const struct { int page; int previous; int next; } cases[] = { { 1, 8, 2 }, { 4, 3, 5 }, { 8, 7, 1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ModuleSlots::previousPage (c.page), c.previous);
        EXPECT_EQ (ModuleSlots::nextPage (c.page), c.next);
    }

    Slots s;
    s.setPageFromHost (8);
    s.controls.attachPageModules();
    // From page 8, button 1 goes to page 1 and button 0 then goes back to 8, so button 1 moves
    // forward and button 0 moves back.
    s.controls.getPageButton (1).onClick();
    EXPECT_EQ (s.value ("pageNum"), 1.0f);
    EXPECT_EQ (s.controls.getBoundPage(), 1);
    s.controls.getPageButton (0).onClick();
    EXPECT_EQ (s.value ("pageNum"), 8.0f);
    EXPECT_EQ (s.controls.getBoundPage(), 8);
    // After wrapping, slot 2 on page 8 drives the limiter threshold.
    expectKnobMoves (s, s.main[2], "limiterThreshold");
}

TEST (PageControls, EveryPageBindsItsThreeModules)
{
    Slots s;
    for (int page = 1; page <= ModuleSlots::numPages; ++page)
    {
        s.setPageFromHost (page);
        ASSERT_TRUE (s.controls.attachPageModules());
        for (int k = 0; k < 3; ++k)
        {
            const auto& row = ModuleSlots::row (page, k);
            EXPECT_EQ (s.boundIds[(size_t) k], row.mainRangeId());
            EXPECT_EQ (s.main[(size_t) k].getTextValueSuffix(), juce::String (row.suffix));
            expectKnobMoves (s, s.main[(size_t) k], row.mainId);
            expectKnobMoves (s, s.mix[(size_t) k], row.mixId);
        }
    }

    s.setPageFromHost (4);
    s.controls.attachPageModules();
    // Page 4 holds bitcrusher, lofi and vinyl, in that slot order.
    EXPECT_EQ (s.boundIds[0], "bitcrusherBitRange");
    EXPECT_EQ (s.boundIds[1], "lofiDegradeRange");
    EXPECT_EQ (s.boundIds[2], "vinylAgeRange");
}

TEST (PageControls, HostPageChangeRebindsOnTheTimer)
{
    Slots s;
    s.controls.attachPageModules();
    EXPECT_EQ (s.controls.getBoundPage(), 1);
    // Returns false when the host page matches the bound page.
    EXPECT_FALSE (s.controls.rebindIfPageChanged());

    s.setPageFromHost (3);
    const int shownBefore = s.pagesShown;
    // A host change is picked up on the next poll, which rebinds and fires onPageShown exactly
    // once.
    EXPECT_TRUE (s.controls.rebindIfPageChanged());
    EXPECT_EQ (s.pagesShown, shownBefore + 1);
    EXPECT_EQ (s.controls.getBoundPage(), 3);
    expectKnobMoves (s, s.main[1], "distortionDrive");
    EXPECT_FLOAT_EQ (s.value ("sidechainVol"), 0.0f); // the page-1 module stays untouched
}

TEST (PageControls, GearButtonsCarryTheirSlot)
{
    Slots s;
    std::vector<int> clicked;
    s.controls.onGearClicked = [&] (int slot) { clicked.push_back (slot); };
    for (int k : { 2, 0, 1 })
        s.controls.getGearButton (k).onClick();
    EXPECT_EQ (clicked, (std::vector<int> { 2, 0, 1 }));
    // Gear buttons do not take keyboard focus.
    EXPECT_FALSE (s.controls.getGearButton (0).getWantsKeyboardFocus());
}
