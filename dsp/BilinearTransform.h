#pragma once

// Coefficient of z^-k of P(s) = p[0] + p[1] s + ... + p[order] s^order after substituting
// s = 2 fs (1 - z^-1) / (1 + z^-1) and multiplying by (1 + z^-1)^order. No pre-warping.
double bilinearCoefficient (const double* p, int order, int k, double sampleRate);
