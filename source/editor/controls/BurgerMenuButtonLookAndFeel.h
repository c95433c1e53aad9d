#pragma once

#include "InvisibleButtonLookAndFeel.h"

// The look of the main-menu button: nothing, the skin draws their icons.
class BurgerMenuButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};
