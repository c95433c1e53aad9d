/*
 * Opens the one plugin binary found under the bundle's Contents folder and takes its factory from
 * GetPluginFactory; the destructor releases that factory, and classOf scans the factory's classes
 * for the first whose category matches.
 */
#include "BundleFactory.h"

BundleFactory::BundleFactory()
{
    juce::Array<juce::File> binaries;
    juce::File (TRELLION_VST3_BUNDLE).getChildFile ("Contents").findChildFiles (binaries, juce::File::findFiles, true, "Trellion.so;Trellion.vst3");
    // No match, several matches or a failed open leave the factory null, so isOpen reports false.
    if (binaries.size() != 1 || ! module.open (binaries[0].getFullPathName()))
        return;
    using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
    if (auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory")))
        factory = getFactory();
}

BundleFactory::~BundleFactory()
{
    if (factory != nullptr)
        factory->release();
}

const Steinberg::TUID* BundleFactory::classOf (const char* category)
{
    if (factory == nullptr)
        return nullptr;
    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, category) == 0)
            return &info.cid;
    return nullptr;
}
