#pragma once

#include "InvisibleButtonLookAndFeel.h"

// The look of the save-preset button: nothing, the skin draws their icons.
class PresetSaveButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};
