/*
 * Checks what a host sees of the module before it makes anything: the entry's CLAP version, a null
 * result for an unknown factory id, and exactly one descriptor with a fixed id, name, vendor,
 * version and feature set. It then creates instances through the shared Module. Unknown ids yield
 * no plugin, and instances destroyed without activation carry the factory's descriptor and the
 * default values. Two instances run block by block on one audio thread must match their solo
 * renders sample for sample. The last test runs a whole life and checks the host's record for
 * thread violations and error-level logs.
 */
#include "tests/clap/ClapFixture.h"

#include <cstring>
#include <set>

// The entry, the factory and the one descriptor, as a host's scanner reads them before it makes
// anything; and instances that must not share state.
namespace
{
using namespace ClapFixture;

// Walks the null-terminated features array into a set, so order and duplicates do not affect the
// comparison; a null array gives an empty set.
std::set<std::string> featuresOf (const clap_plugin_descriptor_t& descriptor)
{
    std::set<std::string> features;
    for (auto** f = descriptor.features; f != nullptr && *f != nullptr; ++f)
        features.insert (*f);
    return features;
}

TEST (ClapFactory, DescribesOnePlugIn)
{
    auto& module = Module::shared();
    ASSERT_TRUE (module.loaded()) << module.error();
    EXPECT_TRUE (clap_version_is_compatible (module.entry->clap_version));
    // An id the module does not know must give null rather than any factory.
    EXPECT_EQ (module.entry->get_factory ("com.example.no-such-factory"), nullptr);

    ASSERT_EQ (module.factory->get_plugin_count (module.factory), 1u);
    const auto* descriptor = module.factory->get_plugin_descriptor (module.factory, 0);
    ASSERT_NE (descriptor, nullptr);
    // Index 1 is past the count of one, so the lookup must fail rather than read beyond the list.
    EXPECT_EQ (module.factory->get_plugin_descriptor (module.factory, 1), nullptr);

    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    EXPECT_STREQ (descriptor->id, pluginId);
    EXPECT_STREQ (descriptor->name, "Vantrel TR8140");
    EXPECT_STREQ (descriptor->vendor, "Movira");
    EXPECT_STREQ (descriptor->version, "1.0.1");
    EXPECT_EQ (featuresOf (*descriptor),
               (std::set<std::string> { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_COMPRESSOR, CLAP_PLUGIN_FEATURE_STEREO }));
}

TEST (ClapFactory, UnknownIdCreatesNothing)
{
    auto& module = Module::shared();
    ASSERT_TRUE (module.loaded()) << module.error();
    // Each id is empty or differs from pluginId only by a suffix, punctuation or case, so matching
    // must be exact and case-sensitive.
    for (const auto* id : { "", "com.movira.vantrel-tr8140.x", "com.movira.VantrelTR8140", "COM.MOVIRA.VANTREL-TR8140" })
    {
        Instance instance (module, id, {});
        EXPECT_EQ (instance.plugin, nullptr) << "'" << id << "'";
    }
}

TEST (ClapFactory, InitialisedInstanceIsDestroyedWithoutActivating)
{
    // Three rounds check that creating, initialising and destroying without activate leaves
    // nothing behind for the next instance.
    for (int n = 0; n < 3; ++n)
    {
        VANTREL_NEW_INSTANCE (instance);
        // Compared by pointer: the instance must hold the very descriptor the factory hands out.
        EXPECT_EQ (instance.plugin->desc, Module::shared().factory->get_plugin_descriptor (Module::shared().factory, 0));
        EXPECT_TRUE (valuesNear (valuesOf (instance), defaults));
    }
}

// Two instances at once, set differently and run block by block in turn: each sounds exactly as it
// does alone, so nothing (values, circuit state, buffers) is shared between them.
TEST (ClapFactory, TwoInstancesKeepTheirOwnState)
{
    // 188 blocks of 256 frames, so the phrase divides evenly and the interleaved loop below never
    // gets a short block.
    const auto input = testPhrase (256 * 188);
    const Values opto { 1.0, 2.0, 1.0, 8.0, 2.0, 6.0 };
    RenderOptions options;
    options.blocks = { 256 };

    std::string error;
    Stereo alone[2];
    for (int i = 0; i < 2; ++i)
    {
        VANTREL_NEW_INSTANCE (solo);
        // The solo renders are the reference: each set of values is rendered by an instance of its
        // own in blocks of 256.
        alone[i] = render (solo, input, atStart (i == 0 ? distinct : opto), options, error);
        ASSERT_EQ (error, "");
    }

    VANTREL_NEW_INSTANCE (first);
    VANTREL_NEW_INSTANCE (second);
    Instance* both[] = { &first, &second };
    Stereo together[2] = { Stereo (input.frames()), Stereo (input.frames()) };
    for (int i = 0; i < 2; ++i)
    {
        setByFlush (*both[i], i == 0 ? distinct : opto);
        ASSERT_TRUE (both[i]->activate (48000.0, 1, 256));
    }
    // One audio thread runs both, as an engine runs a chain.
    Instance::onAudioThread ({ &first, &second },
                             [&]
                             {
                                 for (auto* instance : both)
                                     ASSERT_TRUE (instance->plugin->start_processing (instance->plugin));
                                 // Blocks alternate between the instances, so any state one left
                                 // in shared storage would reach the other before its next block.
                                 for (size_t start = 0; start < input.frames(); start += 256)
                                     for (int i = 0; i < 2; ++i)
                                     {
                                         Stereo block (256);
                                         // Each instance gets its own copy of the input block and
                                         // processes it in place, because io serves as both input
                                         // and output.
                                         std::copy_n (input.left.begin() + (ptrdiff_t)start, 256, block.left.begin());
                                         std::copy_n (input.right.begin() + (ptrdiff_t)start, 256, block.right.begin());
                                         float* io[] = { block.left.data(), block.right.data() };
                                         ASSERT_NE (processBlock (both[i]->plugin, io, io, 256, {}), CLAP_PROCESS_ERROR);
                                         std::copy_n (block.left.begin(), 256, together[i].left.begin() + (ptrdiff_t)start);
                                         std::copy_n (block.right.begin(), 256, together[i].right.begin() + (ptrdiff_t)start);
                                     }
                                 for (auto* instance : both)
                                     instance->plugin->stop_processing (instance->plugin);
                             });

    for (int i = 0; i < 2; ++i)
    {
        // Exact equality rather than nearness, so a single differing sample shows sharing.
        EXPECT_EQ (together[i].left, alone[i].left) << "instance " << i;
        EXPECT_EQ (together[i].right, alone[i].right) << "instance " << i;
    }
}

// Through a whole life (values, state, activation, processing) the plug-in calls its host only on the
// threads the interface allows, and never reports that either side misbehaved.
TEST (ClapFactory, CallsTheHostOnTheRightThreads)
{
    VANTREL_NEW_INSTANCE (instance);
    setByFlush (instance, distinct);
    const auto state = save (instance);
    EXPECT_TRUE (load (instance, state));
    EXPECT_TRUE (processesFiniteAndBounded (instance));
    setByFlush (instance, defaults);
    // Runs the main-thread callbacks the plug-in requested, so any host calls it makes from them
    // are recorded too.
    instance.serviceCallbacks();

    const auto record = instance.record();
    // The message, and so front(), is only evaluated when the check fails, which is when the list
    // is not empty.
    EXPECT_TRUE (record.threadViolations.empty()) << record.threadViolations.front();
    // Every log must be below error severity; lower severities pass.
    for (const auto& [severity, message] : record.logs)
        EXPECT_LT (severity, logError) << message;
}
} // namespace
