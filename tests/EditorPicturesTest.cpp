#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "EditorHarness.h"
#include "JuceConnection.h"
#include "MessageLoop.h"
#include "editor/DesignScale.h"
#include "editor/FxPopupLayout.h"
#include "editor/WindowFrames.h"
#include "editor/WindowPictures.h"
#include "editor/PackedPicture.h"
#include "editor/PictureWorker.h"
#include "editor/SkinImages.h"
#include "editor/controls/FittedPictureComponent.h"

namespace
{
// A small stand-in for an embedded picture: opaque colour bands, a soft-edged transparent
// border and a fully transparent corner, so fitting and blending both show in the pixels.
juce::Image testPicture()
{
    juce::Image image (juce::Image::ARGB, 320, 240, true);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
        {
            const auto edge = std::min ({ x, y, 319 - x, 239 - y });
            const auto alpha = (juce::uint8) std::min (255, edge * 16);
            const bool corner = x < 40 && y < 30;
            image.setPixelAt (x, y, corner ? juce::Colours::transparentBlack
                                           : juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) ((x ^ y) & 255), alpha));
        }
    return image;
}

// The component painted over a coloured parent, at the parent's origin as the AI GEN popup's
// background lies in the window. (Moved off the origin by a fraction of the fitted picture's
// centring, the resampling would round a few colours by one step either way.)
juce::Image composed (juce::Component& picture, int width, int height)
{
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff204060)); }
    } parent;
    parent.setBounds (0, 0, width + 13, height + 7); // a margin that the picture leaves as it is
    parent.addAndMakeVisible (picture);
    picture.setBounds (0, 0, width, height);
    auto image = parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
    parent.removeChildComponent (&picture);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}

template <typename Condition>
bool waitFor (Condition condition, double seconds = 120.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
    {
        runPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return condition();
}
// Until every picture is readied at the size drawn (the window's timer asks for the last of them
// once a size has settled).
bool waitUntilReady (EditorHarness& h)
{
    return waitFor ([&] {
        h.getEditor().timerCallback();
        return h.getEditor().getPictures().isReady();
    });
}

juce::Image openPopupAndRender (EditorHarness& h, const char* openButton)
{
    h.child<juce::TextButton> (openButton).onClick();
    return h.render();
}

void closePopups (EditorHarness& h)
{
    h.child<FxModulePopup> ("fxModulePopup").close();
    h.getEditor().getAiGenPopup().hidePopup();
}
} // namespace

// The cached copy is blended at 1:1 where the image component resampled the whole picture at
// every paint: the window must show the very same pixels, at any size and aspect.
TEST (EditorPictures, FittedPictureDrawsWhatAnImageComponentDraws)
{
    const auto source = testPicture();
    for (const auto& [width, height] : { std::pair { 80, 60 }, std::pair { 400, 300 }, std::pair { 333, 271 }, std::pair { 500, 200 }, std::pair { 641, 480 } })
    {
        SCOPED_TRACE (juce::String (width) + "x" + juce::String (height));
        juce::ImageComponent reference;
        reference.setImage (source, juce::RectanglePlacement::centred);
        FittedPictureComponent fitted ([&source] (int w, int h, float scale) { return FittedPictureComponent::fit (source, w, h, scale); });

        const auto expected = composed (reference, width, height);
        const auto drawn = composed (fitted, width, height);
        EXPECT_EQ (differingPixels (expected, drawn), 0);
        EXPECT_EQ (fitted.getDrawnPicture().getWidth(), width);
        EXPECT_EQ (fitted.getDrawnPicture().getHeight(), height);
    }
}

// The popups keep their backgrounds only once opened, and only at the size drawn.
TEST (EditorPictures, PopupBackgroundsOnlyOnceOpenedAndOnlyAtTheSizeDrawn)
{
    EditorHarness h;
    h.getEditor().setSize (1000, 600);
    auto& fxBackground = dynamic_cast<juce::ImageComponent&> (*h.child<FxModulePopup> ("fxModulePopup").getBackground());
    auto& aiBackground = dynamic_cast<FittedPictureComponent&> (*h.getEditor().getAiGenPopup().findChildWithID ("aiGenBackground"));
    h.render();
    EXPECT_FALSE (fxBackground.getImage().isValid());
    EXPECT_FALSE (aiBackground.getDrawnPicture().isValid());

    h.child<juce::TextButton> ("gearButton0").onClick();
    h.render();
    EXPECT_EQ (fxBackground.getImage().getBounds(), fxBackground.getLocalBounds());
    EXPECT_FALSE (aiBackground.getDrawnPicture().isValid());

    h.child<FxModulePopup> ("fxModulePopup").close();
    h.child<juce::TextButton> ("aiGenButton").onClick();
    h.render();
    EXPECT_EQ (aiBackground.getDrawnPicture().getBounds(), aiBackground.getLocalBounds());
}

TEST (EditorPictures, PackingKeepsEveryPixel)
{
    auto argb = testPicture();
    for (int y = 100; y < 140; ++y) // rows that repeat the one above
        for (int x = 0; x < argb.getWidth(); ++x)
            argb.setPixelAt (x, y, argb.getPixelAt (x, 99));
    for (const auto& picture : { argb, argb.convertedToFormat (juce::Image::RGB), argb.getClippedImage ({ 3, 5, 77, 41 }).createCopy() })
    {
        const auto unpacked = PackedPicture (picture).unpack();
        ASSERT_EQ (unpacked.getFormat(), picture.getFormat());
        ASSERT_EQ (unpacked.getBounds(), picture.getBounds());
        EXPECT_EQ (differingPixels (unpacked, picture), 0);
    }

    // Unpacked into a picture of its size and format, the same pixels, in that picture's buffer;
    // into any other, nothing happens.
    const auto rgb = argb.convertedToFormat (juce::Image::RGB);
    juce::Image spare (juce::Image::RGB, rgb.getWidth(), rgb.getHeight(), false);
    spare.clear (spare.getBounds(), juce::Colours::red);
    const auto* buffer = juce::Image::BitmapData (spare, juce::Image::BitmapData::readOnly).data;
    ASSERT_TRUE (PackedPicture (rgb).unpackInto (spare));
    EXPECT_EQ (juce::Image::BitmapData (spare, juce::Image::BitmapData::readOnly).data, buffer);
    EXPECT_EQ (differingPixels (spare, rgb), 0);
    for (auto other : { juce::Image (juce::Image::ARGB, rgb.getWidth(), rgb.getHeight(), true),
                        juce::Image (juce::Image::RGB, rgb.getWidth() - 1, rgb.getHeight(), true) })
    {
        const auto before = other.createCopy();
        EXPECT_FALSE (PackedPicture (rgb).unpackInto (other));
        EXPECT_EQ (differingPixels (other, before), 0);
    }

    // A flat picture packs into a small fraction of its pixels.
    juce::Image flat (juce::Image::ARGB, 3200, 100, true);
    flat.clear ({ 0, 0, 1600, 100 }, juce::Colours::white);
    EXPECT_LT (PackedPicture (flat).getPackedBytes(), 3200u * 100u * 4u / 100u);
}

// Pictures readied in the background (from their packed masters) are the very pixels the
// window drew when it scaled the decoded picture on the spot.
TEST (EditorPictures, ReadiedPicturesAreTheDirectlyScaledOnes)
{
    EditorHarness h;
    auto& pictures = h.getEditor().getPictures();
    for (const auto& [width, height] : { std::pair { 400, 300 }, std::pair { 1234, 777 }, std::pair { 1600, 1200 } })
    {
        SCOPED_TRACE (juce::String (width) + "x" + juce::String (height));
        h.getEditor().setSize (width, height);
        ASSERT_TRUE (waitUntilReady (h));
        const auto area = DesignScale (width, height).getDesignArea();
        const WindowPictures::Size designArea { area.getWidth(), area.getHeight() };
        const WindowPictures::Size window { width, height };

        const auto page = WindowPictures::pageSkin (3);
        EXPECT_EQ (differingPixels (pictures.get (page, designArea), WindowPictures::draw (page, SkinImages::getPageSkin (3), designArea)), 0);
        const auto fx = WindowPictures::fxPopupBackground;
        EXPECT_EQ (differingPixels (pictures.get (fx, designArea), WindowPictures::draw (fx, SkinImages::getFxPopupBackground(), designArea)), 0);
        const auto ai = WindowPictures::aiGenPopupBackground;
        EXPECT_EQ (differingPixels (pictures.get (ai, window), WindowPictures::draw (ai, SkinImages::getAiGenPopupBackground(), window)), 0);
    }
}

// A page flip unpacks the new page into the buffer of the page shown until then (so no fresh
// buffer is mapped at each flip), the same pixels as a fresh copy; a picture still held elsewhere
// is never written over. (Watched through the buffer's own notices: a freed buffer's address is
// often handed out again at once.)
TEST (EditorPictures, AFlipReusesTheShownPagesBuffer)
{
    struct Watch : juce::ImagePixelData::Listener
    {
        explicit Watch (const juce::Image& image) : data (image.getPixelData()) { data->listeners.add (this); }
        ~Watch() override
        {
            if (! deleted)
                data->listeners.remove (this);
        }
        void imageDataChanged (juce::ImagePixelData*) override { ++changes; }
        void imageDataBeingDeleted (juce::ImagePixelData*) override { deleted = true; }

        juce::ImagePixelData* data;
        int changes = 0;
        bool deleted = false;
    };

    EditorHarness h;
    h.getEditor().setSize (1600, 1200);
    ASSERT_TRUE (waitUntilReady (h));
    auto& pictures = h.getEditor().getPictures();
    const auto area = DesignScale (1600, 1200).getDesignArea();
    const WindowPictures::Size size { area.getWidth(), area.getHeight() };

    auto shown = pictures.get (WindowPictures::pageSkin (3), size);
    {
        Watch watch (shown);
        const auto next = pictures.get (WindowPictures::pageSkin (4), size, std::move (shown));
        EXPECT_FALSE (watch.deleted);
        EXPECT_EQ (next.getPixelData(), watch.data);
        EXPECT_EQ (differingPixels (next, pictures.get (WindowPictures::pageSkin (4), size)), 0);
    }

    const auto held = pictures.get (WindowPictures::pageSkin (3), size);
    Watch watch (held);
    auto handedBack = held;
    const auto other = pictures.get (WindowPictures::pageSkin (4), size, std::move (handedBack));
    EXPECT_EQ (watch.changes, 0);
    EXPECT_NE (other.getPixelData(), held.getPixelData());
    EXPECT_EQ (differingPixels (held, pictures.get (WindowPictures::pageSkin (3), size)), 0);
}

// Once the window has readied its pictures, what the user does all the time decodes nothing on
// the message thread: every page flip, each popup's first opening, new sizes with a popup open.
// (Before, each of these decoded a 3200 x 2400 picture on the message thread.)
TEST (EditorPictures, ReadyWindowDecodesNothingOnTheMessageThread)
{
    const struct
    {
        const char* what;
        std::function<void (EditorHarness&)> act;
    } cases[] {
        { "page flips", [] (EditorHarness& h) {
             for (int flip = 0; flip < 9; ++flip)
             {
                 h.child<juce::TextButton> (flip % 3 == 2 ? "pageButton0" : "pageButton1").onClick();
                 h.render();
             }
         } },
        { "first openings", [] (EditorHarness& h) {
             openPopupAndRender (h, "gearButton0");
             closePopups (h);
             openPopupAndRender (h, "aiGenButton");
         } },
        { "new sizes with the FX-module popup", [] (EditorHarness& h) {
             openPopupAndRender (h, "gearButton1");
             for (const auto& [width, height] : { std::pair { 1000, 750 }, std::pair { 1234, 777 }, std::pair { 640, 480 } })
             {
                 h.getEditor().setSize (width, height);
                 h.render();
             }
         } },
        { "new sizes with the AI GEN popup", [] (EditorHarness& h) {
             openPopupAndRender (h, "aiGenButton");
             for (const auto& [width, height] : { std::pair { 1100, 700 }, std::pair { 1600, 1200 }, std::pair { 500, 400 } })
             {
                 h.getEditor().setSize (width, height);
                 h.render();
             }
         } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorHarness h;
        h.render();
        ASSERT_TRUE (waitUntilReady (h));
        const auto decodes = SkinImages::getDecodesOnThisThread();
        c.act (h);
        EXPECT_EQ (SkinImages::getDecodesOnThisThread(), decodes);
        closePopups (h);
    }
}

// While the window on screen is being resized the workers make only what the new size shows;
// the other pictures follow once the size has settled. A size given before the window is on
// screen asks for every picture at once.
TEST (EditorPictures, ANewSizeAsksFirstForWhatItShows)
{
    EditorHarness h;
    auto& pictures = h.getEditor().getPictures();
    h.getEditor().setSize (640, 480);
    const auto opening = DesignScale (640, 480).getDesignArea();
    EXPECT_TRUE (pictures.isExpectedAt (WindowPictures::pageSkin (2), { opening.getWidth(), opening.getHeight() }));

    h.getEditor().addToDesktop (0);
    ASSERT_TRUE (waitUntilReady (h));
    h.getEditor().setSize (1000, 750);
    const auto area = DesignScale (1000, 750).getDesignArea();
    const WindowPictures::Size shown { area.getWidth(), area.getHeight() };
    EXPECT_TRUE (pictures.isExpectedAt (WindowPictures::pageSkin (1), shown));
    EXPECT_FALSE (pictures.isExpectedAt (WindowPictures::pageSkin (2), shown));
    const auto fxArea = FxPopupLayout (1000, 750).getPictureArea();
    const WindowPictures::Size fx { fxArea.getWidth(), fxArea.getHeight() };
    EXPECT_FALSE (pictures.isExpectedAt (WindowPictures::fxPopupBackground, fx));

    // The window's timer asks for the rest once the size has stood still.
    EXPECT_TRUE (waitFor ([&] {
        h.getEditor().timerCallback();
        return pictures.isExpectedAt (WindowPictures::pageSkin (2), shown) && pictures.isExpectedAt (WindowPictures::fxPopupBackground, fx);
    }));
    h.getEditor().removeFromDesktop();
}

namespace
{
// Keeps both picture workers busy until the test lets them go.
struct BusyWorkers
{
    std::atomic<int> entered { 0 }, left { 0 };
    juce::WaitableEvent release { true };

    BusyWorkers()
    {
        for (int i = 0; i < 2; ++i)
            PictureWorker::post ([this] {
                ++entered;
                release.wait (20000);
                ++left;
            });
    }

    // A worker may still be inside the event's wait when it is signalled: this must outlive that.
    ~BusyWorkers()
    {
        release.signal();
        while (left.load() < entered.load())
            juce::Thread::sleep (1);
    }
};
} // namespace

// While the window is being resized with a popup open and both workers are busy, the message
// thread makes no picture: the pictures shown stand in, scaled, and the ones at the new size
// take their place once a worker has made them.
TEST (EditorPictures, BusyWorkersLeaveTheResizeToStandIns)
{
    for (const auto* openButton : { "gearButton0", "aiGenButton" })
    {
        SCOPED_TRACE (openButton);
        EditorHarness h;
        h.getEditor().addToDesktop (0);
        ASSERT_TRUE (waitUntilReady (h));
        openPopupAndRender (h, openButton);
        auto& pictures = h.getEditor().getPictures();
        auto& fxBackground = dynamic_cast<juce::ImageComponent&> (*h.child<FxModulePopup> ("fxModulePopup").getBackground());
        auto& aiBackground = dynamic_cast<FittedPictureComponent&> (*h.getEditor().getAiGenPopup().findChildWithID ("aiGenBackground"));
        const auto shown = [&] {
            return juce::String (openButton) == "aiGenButton" ? aiBackground.getDrawnPicture().getBounds() == aiBackground.getLocalBounds()
                                                              : fxBackground.getImage().getBounds() == fxBackground.getLocalBounds();
        };
        {
            BusyWorkers busy;
            ASSERT_TRUE (waitFor ([&] { return busy.entered.load() == 2; }, 60.0));
            const auto draws = WindowPictures::getDrawsOnThisThread();
            h.getEditor().setSize (1000, 750);
            const auto standingIn = h.render();
            EXPECT_EQ (WindowPictures::getDrawsOnThisThread(), draws);
            EXPECT_FALSE (shown());
            EXPECT_TRUE (pictures.isAwaitingAny());
            h.writePng (standingIn, juce::String ("standing-in-") + openButton);
        }
        // Let go, the workers make them and the window shows them.
        EXPECT_TRUE (waitFor ([&] {
            h.render();
            return ! pictures.isAwaitingAny() && shown();
        }));
        const auto drawn = h.render();
        h.writePng (drawn, juce::String ("made-after-standing-in-") + openButton);
        closePopups (h);
        h.getEditor().removeFromDesktop();
    }
}

namespace
{
// Decodes on the picture workers wait here until the test lets them go (or, should the window
// wait for them, until the guard's long timeout: then they are seen to have left).
struct HeldDecodes
{
    static inline std::atomic<int> entered { 0 }, left { 0 };
    static inline juce::WaitableEvent release { true };

    static void hold()
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            return;
        ++entered;
        release.wait (20000);
        ++left;
    }
};
} // namespace

// Closing the window while a worker is in the middle of decoding one of its pictures returns
// at once: the window joins nothing and the decode finishes on its own afterwards.
TEST (EditorPictures, ClosingDuringADecodeDoesNotWaitForIt)
{
    HeldDecodes::release.reset();
    SkinImages::setDecodeHook (&HeldDecodes::hold);
    {
        EditorHarness h; // its first size hands the pictures to the workers
        ASSERT_TRUE (waitFor ([] { return HeldDecodes::entered.load() > 0; }, 60.0));
        h.closeWindow();
        EXPECT_EQ (HeldDecodes::left.load(), 0) << "closing waited for a decode";
    }
    HeldDecodes::release.signal();
    EXPECT_TRUE (waitFor ([] { return HeldDecodes::left.load() == HeldDecodes::entered.load(); }, 60.0));
    SkinImages::setDecodeHook (nullptr);
}

// A page flip on screen is drawn before the click returns, rather than at the display's next
// frame tick (up to 17 ms later at 60 Hz). Each flip comes once the window's last frame has
// reached the screen, as JUCE has read: until then the window rightly holds the next one back.
TEST (EditorPictures, APageFlipIsDrawnBeforeTheClickReturns)
{
    struct Probe : juce::Component
    {
        Probe() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    } probe;

    EditorHarness h;
    auto& editor = h.getEditor();
    editor.setSize (800, 600);
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.addAndMakeVisible (probe);
    probe.setBounds (editor.getLocalBounds());
    ASSERT_TRUE (waitUntilReady (h));

    for (int flip = 0; flip < 4; ++flip)
    {
        ASSERT_TRUE (waitFor ([&] { return ! WindowFrames::isFrameOnItsWay (editor); }, 60.0));
        probe.toFront (false);
        const auto paints = probe.paints;
        h.child<juce::TextButton> ("pageButton1").onClick();
        EXPECT_GT (probe.paints, paints) << "flip " << flip;
    }
    editor.removeChildComponent (&probe);
    editor.removeFromDesktop();
}

namespace
{
// Until the condition holds, taking no message meanwhile.
template <typename Condition>
bool within (double seconds, Condition condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (2);
    return condition();
}

// Over the whole window, in front: counts the window's paints and says, at each, whether the
// window showed every picture at its size and whether the paint covered the whole window.
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override
    {
        ++paints;
        exact = dynamic_cast<PLTrellionAudioProcessorEditor&> (*getParentComponent()).showsEveryPictureAtItsSize();
        whole = g.getClipBounds().contains (getLocalBounds());
    }
    int paints = 0;
    bool exact = false, whole = false;
};

// The window, on screen with the probe and an open popup (none for ""), at a new size while
// both workers are busy: it has drawn the pictures standing in, that frame has reached the
// screen, and the workers have since made the pictures at that size. From the new size on, this
// thread takes no message: the size cannot settle (after which a paint would make the pictures
// itself), and nothing else is drawn meanwhile, however long a machine busy with other tests
// takes to get that frame to the screen.
void resizeWhileWorkersAreBusy (EditorHarness& h, PaintProbe& probe, const juce::String& openButton, int width, int height)
{
    auto& editor = h.getEditor();
    {
        BusyWorkers busy;
        ASSERT_TRUE (waitFor ([&] { return busy.entered.load() == 2 && ! WindowFrames::isFrameOnItsWay (editor); }, 60.0));
        editor.setSize (width, height);
        probe.setBounds (editor.getLocalBounds());
        probe.toFront (false);
        // The frame the display's tick would draw: nothing is on its way to hold it back.
        const auto paints = probe.paints;
        editor.getPeer()->performAnyPendingRepaintsNow();
        ASSERT_GT (probe.paints, paints);
        EXPECT_FALSE (probe.exact);
        ASSERT_TRUE (within (60.0, [&] { return ! WindowFrames::readWhetherFrameOnItsWay (editor); }));
    }
    auto& pictures = editor.getPictures();
    const auto area = DesignScale (width, height).getDesignArea();
    const auto fxArea = FxPopupLayout (width, height).getPictureArea();
    const auto made = [&] {
        return pictures.isMadeAt (WindowPictures::pageSkin (1), { area.getWidth(), area.getHeight() })
            && (openButton != "gearButton0" || pictures.isMadeAt (WindowPictures::fxPopupBackground, { fxArea.getWidth(), fxArea.getHeight() }))
            && (openButton != "aiGenButton" || pictures.isMadeAt (WindowPictures::aiGenPopupBackground, { width, height, 1.0f }));
    };
    ASSERT_TRUE (within (60.0, made));
}

// The window on screen with the probe over it and the popup open.
void showWithProbe (EditorHarness& h, PaintProbe& probe, const juce::String& openButton)
{
    auto& editor = h.getEditor();
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.addAndMakeVisible (probe);
    probe.setBounds (editor.getLocalBounds());
    ASSERT_TRUE (waitUntilReady (h));
    if (openButton.isNotEmpty())
        openPopupAndRender (h, openButton.toRawUTF8());
}

void closeWithProbe (EditorHarness& h, PaintProbe& probe)
{
    closePopups (h);
    h.getEditor().removeChildComponent (&probe);
    h.getEditor().removeFromDesktop();
}
} // namespace

// While the window is being resized, a new size whose pictures were still being made when the
// display's frame came is drawn the moment the last of them is made, rather than at the next
// frame tick; with a popup open, its picture and the page's come in that one paint. (The window
// rightly holds a paint back while its last frame is still on its way to the screen: each size's
// pictures are let in only once that frame has reached it.)
TEST (EditorPictures, ANewSizeIsDrawnOnceItsPicturesAreMade)
{
#if ! JUCE_LINUX
    // Elsewhere a new size is painted when the system's own paint message comes, not held for
    // the frame tick this test steps around, so the stand-in frame it waits for need not come.
    GTEST_SKIP() << "the frame tick that holds a new size's paint back is the Linux window's";
#endif
    for (const juce::String openButton : { "", "gearButton0", "aiGenButton" })
    {
        SCOPED_TRACE (openButton);
        PaintProbe probe;
        EditorHarness h;
        showWithProbe (h, probe, openButton);
        if (HasFatalFailure())
            return;

        for (const auto& [width, height] : { std::pair { 1000, 750 }, std::pair { 900, 700 }, std::pair { 1100, 800 } })
        {
            resizeWhileWorkersAreBusy (h, probe, openButton, width, height);
            if (HasFatalFailure())
                return;
            const auto paints = probe.paints;
            h.getEditor().pictureMade();
            EXPECT_GT (probe.paints, paints) << width << "x" << height;
            EXPECT_TRUE (probe.exact) << width << "x" << height;
        }
        closeWithProbe (h, probe);
    }
}

// A paint of part of the window (a meter, the caret) that comes after the workers have made a
// new size's pictures takes them, but draws them only there: the workers' word that they are
// made, coming after it, still has the whole window drawn with them at once, rather than leave
// the rest of it showing the stand-ins.
TEST (EditorPictures, APartialPaintThatTakesTheNewPicturesHasTheWholeWindowDrawn)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "the frame tick that holds a new size's paint back is the Linux window's";
#endif
    for (const juce::String openButton : { "", "aiGenButton" })
    {
        SCOPED_TRACE (openButton);
        PaintProbe probe;
        EditorHarness h;
        showWithProbe (h, probe, openButton);
        auto& editor = h.getEditor();
        if (HasFatalFailure())
            return;
        resizeWhileWorkersAreBusy (h, probe, openButton, 1000, 750);
        if (HasFatalFailure())
            return;

        const auto paints = probe.paints;
        editor.repaint (0, 0, 10, 10);
        editor.getPeer()->performAnyPendingRepaintsNow();
        ASSERT_GT (probe.paints, paints);
        ASSERT_FALSE (probe.whole);
        ASSERT_TRUE (within (60.0, [&] { return ! WindowFrames::readWhetherFrameOnItsWay (editor); }));

        editor.pictureMade();
        EXPECT_TRUE (probe.whole && probe.exact);
        closeWithProbe (h, probe);
    }
}

// A frame that has reached the screen holds no paint back, though the server's word of it has
// come in while the window was busy and JUCE, which reads it at the next frame tick, has not read
// it yet: a page flip then is still drawn before the click returns.
TEST (EditorPictures, AFrameOnTheScreenHoldsNoPaintBackBeforeJuceReadsOfIt)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "only the Linux window holds a paint back for a frame on its way";
#endif
    PaintProbe probe;
    EditorHarness h;
    showWithProbe (h, probe, "");
    if (HasFatalFailure())
        return;
    auto& editor = h.getEditor();
    ASSERT_TRUE (waitFor ([&] { return ! WindowFrames::isFrameOnItsWay (editor); }, 60.0));
    editor.repaint();
    editor.getPeer()->performAnyPendingRepaintsNow();
    ASSERT_TRUE (WindowFrames::isFrameOnItsWay (editor));
    // This thread takes no message, so nothing reads the word for JUCE.
    ASSERT_TRUE (within (60.0, [&] { return JuceConnection::framesArrivedUnread (*editor.getPeer()) > 0; }));
    ASSERT_TRUE (WindowFrames::isFrameOnItsWay (editor));

    const auto paints = probe.paints;
    h.child<juce::TextButton> ("pageButton1").onClick();
    EXPECT_GT (probe.paints, paints);
    closeWithProbe (h, probe);
}
