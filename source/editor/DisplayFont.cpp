#include "DisplayFont.h"
#include "TrellionBinaryData.h"

JUCE_IMPLEMENT_SINGLETON (DisplayFont)

DisplayFont::DisplayFont()
    : typeface (juce::Typeface::createSystemTypefaceFor (TrellionBinaryData::LeagueSpartanSemiBold_otf,
                                                         (size_t) TrellionBinaryData::LeagueSpartanSemiBold_otfSize))
{
}

DisplayFont::~DisplayFont()
{
    clearSingletonInstance();
}

juce::Typeface::Ptr DisplayFont::getTypeface()
{
    return getInstance()->typeface;
}

juce::Font DisplayFont::make (float height, float extraKerning)
{
    return juce::Font (getTypeface()).withHeight (height).withExtraKerningFactor (extraKerning);
}
