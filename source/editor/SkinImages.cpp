/*
 * Decodes the embedded page skins and popup backgrounds from the linked binary data, once per
 * call. Every decode goes through fromMemory, which first counts the decode for the calling thread
 * and then runs the optional hook before decoding. A test can therefore see which thread paid for
 * a decode and can stall it before it begins.
 */
#include "SkinImages.h"
#include <atomic>
#include "PngPictureDecoder.h"
#include "TrellionBinaryData.h"

namespace
{
// Each thread has its own count starting at zero, so a thread reads only the decodes it ran
// itself.
thread_local int decodesOnThisThread = 0;
// Atomic because the hook may be set on one thread while a decode reads it on another.
std::atomic<SkinImages::DecodeHook> decodeHook { nullptr };

juce::Image fromMemory (const char* data, int size)
{
    ++decodesOnThisThread;
    // The hook is loaded once into a local, so a concurrent setDecodeHook (nullptr) cannot clear
    // it between the test and the call.
    if (const auto hook = decodeHook.load())
        hook();
    return PngPictureDecoder::decode (data, (size_t) size);
}
} // namespace

int SkinImages::getDecodesOnThisThread() noexcept
{
    return decodesOnThisThread;
}

void SkinImages::setDecodeHook (DecodeHook hook) noexcept
{
    decodeHook.store (hook);
}

juce::Image SkinImages::getPageSkin (int page)
{
    using namespace TrellionBinaryData;
    switch (page)
    {
        case 2: return fromMemory (TRL_Page_2_png, TRL_Page_2_pngSize);
        case 3: return fromMemory (TRL_Page_3_png, TRL_Page_3_pngSize);
        case 4: return fromMemory (TRL_Page_4_png, TRL_Page_4_pngSize);
        case 5: return fromMemory (TRL_Page_5_png, TRL_Page_5_pngSize);
        case 6: return fromMemory (TRL_Page_6_png, TRL_Page_6_pngSize);
        case 7: return fromMemory (TRL_Page_7_png, TRL_Page_7_pngSize);
        case 8: return fromMemory (TRL_Page_8_png, TRL_Page_8_pngSize);
        default: return fromMemory (TRL_Page_1_png, TRL_Page_1_pngSize);
    }
}

juce::Image SkinImages::getFxPopupBackground()
{
    return fromMemory (TrellionBinaryData::TRL_Popup_Window_Background_png, TrellionBinaryData::TRL_Popup_Window_Background_pngSize);
}

juce::Image SkinImages::getAiGenPopupBackground()
{
    return fromMemory (TrellionBinaryData::TRL_Popup_Window_AI_GEN_png, TrellionBinaryData::TRL_Popup_Window_AI_GEN_pngSize);
}
