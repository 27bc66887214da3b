#include "tests/clap/ClapFixture.h"
#include "tests/host/HostState.h"

// A project moved between formats keeps its sound: the CLAP state and the VST3's component state
// carry the same processor bytes, so each loads the other's.
namespace
{
using namespace ClapFixture;

constexpr Values moved { 1.0, 2.0, 1.0, 8.5, 1.5, 4.0 };

juce::MemoryBlock blockOf (const Bytes& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }

// JUCE's VST3 host reads a restored plug-in's values after its next block.
void runOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    HostFixture::process (plugin, silence, 48000.0, 256);
}

TEST (ClapCrossFormat, ClapStateLoadsIntoTheVst3)
{
    VANTREL_NEW_INSTANCE (clap);
    setByFlush (clap, moved);
    const auto state = save (clap);

    auto vst3 = HostFixture::load ("VST3");
    ASSERT_NE (vst3, nullptr);
    const auto document = HostState::wrap (*vst3, "VST3", blockOf (state));
    vst3->setStateInformation (document.getData(), (int)document.getSize());
    runOneBlock (*vst3);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (HostFixture::parameterAt (*vst3, i)->getValue(), moved[(size_t)i] / ParameterTable::displayMaximum (i), 1e-6)
            << ParameterTable::name (i);

    const auto back = HostState::unwrap (*vst3, "VST3");
    EXPECT_EQ (back, blockOf (state));
}

TEST (ClapCrossFormat, Vst3StateLoadsIntoTheClap)
{
    auto vst3 = HostFixture::load ("VST3");
    ASSERT_NE (vst3, nullptr);
    for (int i = 0; i < numParameters; ++i)
        HostFixture::parameterAt (*vst3, i)->setValueNotifyingHost ((float)(moved[(size_t)i] / ParameterTable::displayMaximum (i)));
    runOneBlock (*vst3);
    const auto component = HostState::unwrap (*vst3, "VST3");
    ASSERT_GT (component.getSize(), 0u);

    VANTREL_NEW_INSTANCE (clap);
    const auto* bytes = static_cast<const unsigned char*> (component.getData());
    EXPECT_TRUE (load (clap, Bytes (bytes, bytes + component.getSize())));
    EXPECT_TRUE (valuesNear (valuesOf (clap), moved));
}
} // namespace
