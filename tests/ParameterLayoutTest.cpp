#include <gtest/gtest.h>
#include "processor/PLTrellionAudioProcessor.h"

TEST (ParameterLayout, HasAllParameters)
{
    PLTrellionAudioProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 278);
}
