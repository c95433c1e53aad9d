# Embedded data: everything under source/resources that the plug-in reads from memory.
file (GLOB TRELLION_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/*.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/*.wav
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/shapes/*.wav
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/*.otf
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/skins/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/fonts/*.otf
    ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/presets/*.trlp)

if (NOT TRELLION_RESOURCE_FILES)
    # juce_add_binary_data needs at least one file.
    set (TRELLION_RESOURCE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/source/resources/README.txt)
endif ()

# JUCE's binary-data step depends only on the list of files, not on their contents: re-run the
# configuration when any of them changes, so that an edited preset or picture gets embedded.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRELLION_RESOURCE_FILES})

juce_add_binary_data (trellion_resources
    HEADER_NAME TrellionBinaryData.h
    NAMESPACE TrellionBinaryData
    SOURCES ${TRELLION_RESOURCE_FILES})
set_target_properties (trellion_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
