#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstring>
#include "AllocationCounter.h"
#include "engine/modules/WideRegisters.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>

// JUCE installs its forgiving X error handler only in standalone apps; in a plug-in the host
// does. Test windows share one display with other test processes, and a window that another
// process has just closed can answer a query with BadWindow, which Xlib's default handler turns
// into an exit. Ignore such errors as a host would.
static int ignoreXError (Display*, XErrorEvent*) { return 0; }
#endif

int main (int argc, char** argv)
{
    // --plain-lanes: the code for processors without wide registers, on any processor.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--plain-lanes") == 0)
            usePlainLanesOnly();
   #if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
   #endif
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
