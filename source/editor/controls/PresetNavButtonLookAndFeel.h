#pragma once

#include "InvisibleButtonLookAndFeel.h"

// The look of the previous and next preset buttons: nothing, the skin draws their icons.
class PresetNavButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};
