# A guard around JUCE's VST3 wrapper, which comes from Debian's JUCE and is compiled into the
# module as it is. The module's entry point GetPluginFactory is ours (source/vst3): it hands out
# JUCE's factory, whose audio component reaches the host behind GuardedComponent. JUCE's own
# entry point is compiled under another name so that the host finds ours.
set (TRELLION_VST3_WRAPPER "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
if (NOT EXISTS "${TRELLION_VST3_WRAPPER}")
    message (FATAL_ERROR "JUCE's VST3 wrapper is not where the guard expects it: ${TRELLION_VST3_WRAPPER}")
endif ()
set_source_files_properties ("${TRELLION_VST3_WRAPPER}" PROPERTIES
    COMPILE_DEFINITIONS "GetPluginFactory=juceGetPluginFactory")

file (GLOB TRELLION_VST3_GUARD_SOURCES CONFIGURE_DEPENDS source/vst3/*.cpp source/vst3/*.h)
target_sources (Trellion_VST3 PRIVATE ${TRELLION_VST3_GUARD_SOURCES})
