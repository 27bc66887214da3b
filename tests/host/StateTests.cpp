#include "tests/host/HostFixture.h"

namespace
{
using HostFixture::findParameter;

TEST_P (EachFormat, StateRoundTripsAndBadChunksChangeNothing)
{
    auto first = HostFixture::load (GetParam());
    ASSERT_NE (first, nullptr);
    const char* names[] = { "onBypass", "compressorType", "linkOn", "compressor", "release", "level" };
    const float values[] = { 1.0f, 1.0f, 1.0f, 0.8f, 0.3f, 0.65f };
    for (int i = 0; i < 6; ++i)
        findParameter (*first, names[i])->setValueNotifyingHost (values[i]);
    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = HostFixture::load (GetParam());
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_EQ (state, again);

    // JUCE's LV2 host keeps its own copy of parameter values and does not refresh it from a restored
    // state; the identical state bytes above already carry every value, so the values are read via VST3.
    for (int i = 0; i < 6 && GetParam() == "VST3"; ++i)
        EXPECT_NEAR (findParameter (*second, names[i])->getValue(), values[i], 1e-6f) << names[i];

    // VST3 hands the plug-in the bytes as they are; LV2 carries them as an encoded string inside a
    // Turtle document, so there only that string is damaged (a broken document is the host's to reject).
    const bool isLv2 = GetParam() == "LV2";
    const auto text = state.toString();
    const auto valueStart = text.indexOf ("StateString> \"") + 14;
    const auto valueEnd = text.indexOf (valueStart, "\"");
    ASSERT_TRUE (! isLv2 || (valueStart > 14 && valueEnd > valueStart));
    const juce::String base64Alphabet ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/.");

    juce::Random random (5);
    for (int n = 0; n < 40; ++n)
    {
        juce::MemoryBlock bad;
        if (isLv2)
        {
            const auto value = text.substring (valueStart, valueEnd);
            juce::String damaged;
            if (n % 2 == 0)
                for (int i = random.nextInt (400); --i >= 0;)
                    damaged += base64Alphabet[random.nextInt (base64Alphabet.length())];
            else
                damaged = value.substring (0, random.nextInt (value.length()));
            const auto document = text.substring (0, valueStart) + damaged + text.substring (valueEnd);
            bad.append (document.toRawUTF8(), document.getNumBytesAsUTF8());
        }
        else if (n % 2 == 0)
        {
            bad.setSize ((size_t) random.nextInt (400) + 1);
            random.fillBitsRandomly (bad.getData(), bad.getSize());
        }
        else
        {
            bad.replaceAll (state.getData(), (size_t) random.nextInt ((int) state.getSize()));
        }
        second->setStateInformation (bad.getData(), (int) bad.getSize());
        juce::MemoryBlock after;
        second->getStateInformation (after);
        ASSERT_EQ (after, state) << "chunk " << n << " of " << bad.getSize() << " bytes changed the state";
    }
}
} // namespace
