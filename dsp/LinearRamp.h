#pragma once

// A setting that glides to its target in equal single-precision steps, one per sample, over a
// counted length, and then sits exactly on the target (the sum of the steps may miss it by a bit).
struct LinearRamp
{
    float current = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int counter = 0;
    int length = 0;

    // Starts a glide from where the value is now to the target.
    void restart()
    {
        counter = 0;
        increment = (target - current) / (float)length;
    }

    void jumpToTarget()
    {
        current = target;
        increment = 0.0f;
        counter = length;
    }

    float step()
    {
        if (counter < length)
        {
            ++counter;
            current += increment;
        }
        if (counter >= length)
            current = target;
        return current;
    }
};
