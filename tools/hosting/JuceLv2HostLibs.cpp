// lilv, serd, sord, sratom and zix for the LV2 hosting beside it (see JuceHostingFormats.cpp).
#include <juce_audio_processors/juce_audio_processors_lv2_libs.cpp>
