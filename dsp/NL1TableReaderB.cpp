/*
 * Reloads the two-input table only when a rate needs preparing, then records that rate.
 */
#include "dsp/NL1TableReaderB.h"

void NL1TableReaderB::update()
{
    if (const auto tableRate = table.rateToLoad (sampleRate))
    {
        table.ready = loadTable (table.tableName, table.loadDestination());
        table.preparedRate = *tableRate;
    }
}
