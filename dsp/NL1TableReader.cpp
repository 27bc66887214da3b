/*
 * Reloads the table, only when a new rate needs it, and records that rate.
 */
#include "dsp/NL1TableReader.h"

void NL1TableReader::update()
{
    if (const auto tableRate = table.rateToLoad (sampleRate))
    {
        table.ready = loadTable (table.tableName, table.loadDestination());
        table.preparedRate = *tableRate;
    }
}
