#include "DisplayFont.h"
#include "FontLineMetrics.h"
#include "TrellionBinaryData.h"

JUCE_IMPLEMENT_SINGLETON (DisplayFont)

// The font's Windows line metrics are much taller than its hhea ones, which would make Windows
// draw it at about 60% of its size elsewhere; the typeface is made from a copy that has one pair.
DisplayFont::DisplayFont()
    : data (FontLineMetrics::withUniformLineMetrics (TrellionBinaryData::LeagueSpartanSemiBold_otf,
                                                     (size_t) TrellionBinaryData::LeagueSpartanSemiBold_otfSize)),
      typeface (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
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
