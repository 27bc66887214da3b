#include "processor/PluginProcessor.h"
#include "tests/host/HostState.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <dlfcn.h>

namespace
{
using HostFixture::findParameter;
TEST_P (EachFormat, ReportsIdentityParametersAndPrograms)
{
    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Vantrel TR8140");
    EXPECT_EQ (description.manufacturerName, "Movira");
    EXPECT_FALSE (description.isInstrument);
    const bool isVst3 = GetParam() == "VST3";
    if (isVst3)
    {
        EXPECT_EQ (description.version, "1.0.1");
        EXPECT_EQ (description.category, "Fx|Dynamics");
    }
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->hasEditor());

    // Hosts show names a musician reads; switches are on/off, the type a three-way choice whose
    // steps read "VCA", "FET", "Opto". (LV2 hosts take the texts from the scale points.)
    struct Expected
    {
        const char* id;
        const char* shownName;
        float defaultValue;
        const char* text;
        int numSteps;
        bool isBoolean;
    };
    const Expected expected[] = { { "onBypass", "On", 1.0f, "On", 2, true },
                                  { "compressorType", "Type", 0.0f, "VCA", 3, false },
                                  { "linkOn", "Link", 0.0f, "Off", 2, true },
                                  { "compressor", "Compressor", 0.2f, "2.00", 0, false },
                                  { "release", "Release", 0.5f, "5.00", 0, false },
                                  { "level", "Level", 0.5f, "5.00", 0, false } };

    // The VST3 host keeps our order (the IDs are the indices); the LV2 host lists parameters by their
    // ID strings and adds the wrapper's own bypass port.
    const auto& parameters = plugin->getParameters();
    for (int i = 0; i < 6; ++i)
    {
        const auto& e = expected[i];
        auto* parameter = findParameter (*plugin, e.id);
        ASSERT_NE (parameter, nullptr) << e.id;
        if (isVst3)
        {
            EXPECT_EQ (parameter, parameters[i]);
        }
        EXPECT_EQ (parameter->getName (64), e.shownName) << e.id;
        EXPECT_NEAR (parameter->getDefaultValue(), e.defaultValue, 1e-6f) << e.id;
        EXPECT_NEAR (parameter->getValue(), e.defaultValue, 1e-6f) << e.id;
        // An LV2 host reads a switch as a boolean property; a VST3 host sees it as two steps.
        if (! isVst3)
        {
            EXPECT_EQ (parameter->isBoolean(), e.isBoolean) << e.id;
        }
        // An LV2 description can mark only ports as enumerations; the type's steps reach LV2
        // hosts as scale points (checked with lv2info), its step count reaches VST3 hosts.
        if (isVst3 && e.numSteps > 0)
        {
            EXPECT_EQ (parameter->getNumSteps(), e.numSteps) << e.id;
            EXPECT_TRUE (parameter->isDiscrete()) << e.id;
        }
        if (isVst3)
        {
            EXPECT_EQ (parameter->getCurrentValueAsText(), e.text) << e.id;
        }
    }
    if (isVst3)
    {
        auto* type = findParameter (*plugin, "compressorType");
        EXPECT_EQ (type->getText (0.5f, 16), "FET");
        EXPECT_EQ (type->getText (1.0f, 16), "Opto");
    }

    // The factory sounds, then "Init" for the programs left over. An LV2 host lists each program
    // once, numbered, in the order of the presets' URIs (preset1, preset10, ...), and sorts them.
    const char* programNames[] = { "Init",        "Gentle Glue",    "Clean Sustain", "Country Squash", "Pick Attack", "Funk Snap",
                                   "Lead Boost",  "Soft Leveler",   "Smooth Sustain", "Endless Pad",  "Init",        "Init" };
    juce::StringArray shown, expectedNames (programNames, 12);
    if (! isVst3)
    {
        expectedNames.removeRange (10, 2);
        for (int p = 0; p < expectedNames.size(); ++p)
            expectedNames.set (p, juce::String (p + 1).paddedLeft ('0', 2) + " " + expectedNames[p]);
    }
    EXPECT_EQ (plugin->getNumPrograms(), expectedNames.size());
    for (int p = 0; p < plugin->getNumPrograms(); ++p)
        shown.add (plugin->getProgramName (p));
    if (! isVst3)
        shown.sort (false);
    EXPECT_EQ (shown.joinIntoString (", "), expectedNames.joinIntoString (", "));

    // The value reaches the plug-in itself: an LV2 host passes it on in the next run.
    auto* compressor = findParameter (*plugin, "compressor");
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    HostFixture::process (*plugin, silence, 48000.0, 256, [&]
    {
        compressor->setValueNotifyingHost (0.7f);
        EXPECT_NEAR (compressor->getValue(), 0.7f, 1e-6f);
        if (isVst3)
        {
            EXPECT_EQ (compressor->getCurrentValueAsText(), "7.00");
        }
    });
    const auto saved = HostState::unwrap (*plugin, GetParam());
    VantrelTR8140AudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (restored.getCurrentValue (ParameterTable::compressor), 0.7f, 1e-6f);
}

TEST_P (EachFormat, PassesABlockOfAudio)
{
    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> audio (2, 4096);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.25f * std::sin (0.05f * (float) i + (float) c));
    HostFixture::process (*plugin, audio, 48000.0, 512);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (c, i)));
}

INSTANTIATE_TEST_SUITE_P (Built, EachFormat, ::testing::Values ("VST3", "LV2"));

// Class IDs of the VST2-replacement scheme: "VST" + 'T' (component) or 'E' (controller), the unique ID
// "Mtr8", then the first nine characters of the plug-in name in lower case; 16 bytes in reading order.
std::array<unsigned char, 16> expectedClassId (char kind)
{
    std::array<unsigned char, 16> id {};
    const unsigned char prefix[] = { 'V', 'S', (unsigned char) kind, 'M', 't', 'r', '8' };
    std::copy (std::begin (prefix), std::end (prefix), id.begin());
    const std::string name = "vantrel t";
    std::copy (name.begin(), name.end(), id.begin() + 7);
    return id;
}

TEST (Vst3Bundle, ClassIdsReplaceTheVst2PlugIn)
{
    const auto library = HostFixture::vst3Bundle().getChildFile ("Contents/x86_64-linux/VantrelTR8140.so");
    ASSERT_TRUE (library.existsAsFile()) << library.getFullPathName();

    void* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    using EntryProc = bool (*) (void*);
    using FactoryProc = Steinberg::IPluginFactory* (*) ();
    auto moduleEntry = (EntryProc) dlsym (handle, "ModuleEntry");
    auto getFactory = (FactoryProc) dlsym (handle, "GetPluginFactory");
    ASSERT_NE (moduleEntry, nullptr);
    ASSERT_NE (getFactory, nullptr);
    ASSERT_TRUE (moduleEntry (handle));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Movira");
    EXPECT_TRUE ((factoryInfo.flags & Steinberg::PFactoryInfo::kUnicode) != 0);

    int found = 0;
    for (int i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), Steinberg::kResultOk);
        const std::string category = info.category;
        char kind = category == kVstAudioEffectClass ? 'T' : category == kVstComponentControllerClass ? 'E' : 0;
        if (kind == 0)
            continue;
        const auto expected = expectedClassId (kind);
        EXPECT_TRUE (std::equal (expected.begin(), expected.end(), (const unsigned char*) info.cid)) << category;
        EXPECT_STREQ (info.name, "Vantrel TR8140");
        ++found;
    }
    EXPECT_EQ (found, 2);

    factory->release();
    if (auto moduleExit = (bool (*)()) dlsym (handle, "ModuleExit"))
        moduleExit();
    dlclose (handle);
}
} // namespace
