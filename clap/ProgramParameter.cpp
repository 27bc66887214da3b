/*
 * Maps the processor's programs onto one stepped CLAP parameter whose value is a program index. A
 * host's request is stored atomically by request() and carried out later by applyRequest(). The
 * atomic reported holds the program the host last knew of, so takeChange() reports only switches
 * the host did not make itself.
 */
#include "clap/ProgramParameter.h"

#include <cmath>

ProgramParameter::ProgramParameter (juce::AudioProcessor& processorToUse, clap_id idToUse)
    : processor (processorToUse), id (idToUse), reported (processorToUse.getCurrentProgram())
{
}

void ProgramParameter::getInfo (clap_param_info_t& info) const
{
    info = {};
    info.id = id;
    info.flags = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE;
    juce::String ("Program").copyToUTF8 (info.name, CLAP_NAME_SIZE);
    info.min_value = 0.0;
    info.max_value = (double) (processor.getNumPrograms() - 1);
    info.default_value = 0.0;
}

int ProgramParameter::indexFor (double value) const
{
    // Non-finite values give -1, which getText and request treat as failure; others round to the
    // nearest index and are clamped, e.g. 2.6 with three programs rounds to 3 and clamps to 2.
    if (! std::isfinite (value))
        return -1;
    return juce::jlimit (0, processor.getNumPrograms() - 1, (int) std::lround (value));
}

bool ProgramParameter::getText (double value, juce::String& text) const
{
    const auto index = indexFor (value);
    if (index < 0)
        return false;
    text = processor.getProgramName (index);
    // An unnamed program shows as its 1-based number, e.g. index 0 as "1", which valueForText
    // reads back.
    if (text.isEmpty())
        text = juce::String (index + 1);
    return true;
}

std::optional<double> ProgramParameter::valueForText (const juce::String& text) const
{
    const auto wanted = text.trim();
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i).equalsIgnoreCase (wanted))
            return (double) i;
    // A number counts programs from 1, as hosts list them.
    if (wanted.containsOnly ("0123456789") && wanted.isNotEmpty())
    {
        const auto number = wanted.getIntValue();
        if (number >= 1 && number <= processor.getNumPrograms())
            return (double) (number - 1);
    }
    return std::nullopt;
}

bool ProgramParameter::request (double value)
{
    const auto index = indexFor (value);
    // A request for the program already current is not stored, so nothing stays pending.
    if (index < 0 || index == processor.getCurrentProgram())
        return false;
    requested = index;
    return true;
}

void ProgramParameter::applyRequest()
{
    // Taking and clearing in one step applies each request once; a request stored after this waits
    // for the next call.
    const auto index = requested.exchange (-1);
    if (index < 0 || index == processor.getCurrentProgram())
        return;
    // The host asked for it, so it need not hear of it again.
    reported = index;
    processor.setCurrentProgram (index);
}

bool ProgramParameter::takeChange (int& program)
{
    program = processor.getCurrentProgram();
    // The exchange records the current program and compares it with the old one, so each change is
    // reported once.
    return reported.exchange (program) != program;
}
