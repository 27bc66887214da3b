#pragma once

// Length in samples, at the given rate, of the glides and cross-fades that scale with the rate.
int rampLengthForRate (float rate);
