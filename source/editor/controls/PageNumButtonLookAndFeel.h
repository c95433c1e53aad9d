#pragma once

#include "InvisibleButtonLookAndFeel.h"

// The look of the two page arrows: nothing, the skin draws their icons.
class PageNumButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};
