#pragma once

#include <juce_core/juce_core.h>

// "Movira/Library/Tables" below the user's documents folder: the only place table files are read from.
juce::File tableFolder();

// The table's file in that folder, or an invalid File when the name could lead anywhere else.
juce::File tableFileFor (const juce::String& tableName);
