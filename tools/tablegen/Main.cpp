/*
 * Generates the transfer tables by sweeping circuit solvers over a grid of input voltages and
 * writing each result with writeTableBlob. The phase splitter is solved at 2049 points for its
 * collector and emitter outputs. The lamp driver is solved over a 513 by 513 grid of two inputs,
 * after its LED saturation current has been fitted by bisection. Every solve is seeded with a
 * neighbouring point's solution, so the points are visited in grid order, and a table is written
 * only when all its points converged.
 */
#include "tools/tablegen/LampDriver.h"
#include "tools/tablegen/PhaseSplitter.h"
#include "tools/tablegen/TableBlobWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr double inputMinimumVolts = -9.0;
constexpr double inputMaximumVolts = 9.0;
constexpr int transistorPoints = 2049;
constexpr int lampPoints = 513;

// The lamp table's largest value; the LED's saturation current is fitted to give it.
constexpr float lampMaximumAmps = 0.0016337849665433168f;

// Evenly spaced points with both ends included: with 513 points the spacing is 18 / 512 =
// 0.03515625 V, so index 0 gives -9 V and index 512 gives 9 V.
double gridInput (int index, int points) { return inputMinimumVolts + index * ((inputMaximumVolts - inputMinimumVolts) / (points - 1)); }

// Counts the solves that did not converge and keeps the largest iteration count seen, for the
// summary lines.
struct Failures
{
    int count = 0;
    int worstIterations = 0;

    void note (bool converged, int iterations)
    {
        count += converged ? 0 : 1;
        worstIterations = std::max (worstIterations, iterations);
    }
};

bool writeTransistorTables (const std::string& folder)
{
    PhaseSplitter splitter;
    std::vector<float> collector, emitter;
    Failures failures;
    PhaseSplitter::Solution previous;
    // Seed for the first point: both junctions reverse-biased by the full input, the collector
    // junction also by the supply, giving -9 V and -18 V.
    previous.baseEmitterVolts = inputMinimumVolts;
    previous.baseCollectorVolts = inputMinimumVolts - splitter.supplyVolts;

    for (int i = 0; i < transistorPoints; ++i)
    {
        // Each point starts from the previous point's solution, so Newton only has to follow a
        // step of 18 / 2048 V.
        previous = splitter.solve (gridInput (i, transistorPoints), previous);
        failures.note (previous.converged, previous.iterations);
        collector.push_back ((float)previous.collectorVolts);
        emitter.push_back ((float)previous.emitterVolts);
    }

    std::printf ("phase splitter: %d points, %d unconverged, at most %d iterations\n", transistorPoints, failures.count,
                 failures.worstIterations);
    // Nothing is written when any point failed, and the emitter table is written only after the
    // collector table succeeded.
    return failures.count == 0
        && writeTableBlob (folder + "/TransistorBOutput.dat", "TransistorB", transistorPoints, (float)inputMinimumVolts,
                           (float)inputMaximumVolts, collector)
        && writeTableBlob (folder + "/TransistorCOutput.dat", "TransistorC", transistorPoints, (float)inputMinimumVolts,
                           (float)inputMaximumVolts, emitter);
}

LampDriver::Solution startOfGrid (const LampDriver& driver)
{
    LampDriver::Solution start;
    start.lampVolts = driver.lamp.thermalVolts;
    start.firstBaseVolts = inputMinimumVolts;
    start.secondBaseVolts = inputMinimumVolts;
    return start;
}

// Lamp current with both inputs at the top of the range, reached along the diagonal.
double lampCurrentAtMaximum (const LampDriver& driver)
{
    auto solution = startOfGrid (driver);
    // Continuation along the diagonal: 513 solves from both inputs at -9 V to both at 9 V, each
    // seeded by the one before, so only the last current is kept.
    for (int i = 0; i < lampPoints; ++i)
        solution = driver.solve (gridInput (i, lampPoints), gridInput (i, lampPoints), solution);
    return solution.lampAmps;
}

// Bisection on the LED's saturation current until the largest lamp current equals the wanted value.
double fitLampSaturationCurrent (LampDriver driver)
{
    double low = 5.0e-15, high = 6.5e-15;
    // The bracket is halved until its midpoint equals one of its ends in double precision or 200
    // halvings are done; a current below the target moves the lower end up.
    for (int i = 0; i < 200 && low < high; ++i)
    {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high)
            break;
        driver.lamp.saturationCurrentAmps = middle;
        if (lampCurrentAtMaximum (driver) < (double)lampMaximumAmps)
            low = middle;
        else
            high = middle;
    }
    return high;
}

bool writeLampTable (const std::string& folder)
{
    LampDriver driver;
    driver.lamp.saturationCurrentAmps = fitLampSaturationCurrent (driver);
    std::printf ("lamp saturation current %.17g A\n", driver.lamp.saturationCurrentAmps);

    std::vector<float> values ((size_t)lampPoints * lampPoints);
    Failures failures;
    auto rowStart = startOfGrid (driver);
    for (int row = 0; row < lampPoints; ++row)
    {
        // Each row's first point is seeded from the first point of the row before, not from the
        // end of the previous row, so every step is one grid spacing.
        rowStart = driver.solve (gridInput (row, lampPoints), gridInput (0, lampPoints), rowStart);
        auto solution = rowStart;
        failures.note (solution.converged, solution.iterations);
        // Row-major: the first input picks the row and the second the column, at index row * 513 +
        // column.
        values[(size_t)row * lampPoints] = (float)solution.lampAmps;
        for (int column = 1; column < lampPoints; ++column)
        {
            solution = driver.solve (gridInput (row, lampPoints), gridInput (column, lampPoints), solution);
            failures.note (solution.converged, solution.iterations);
            values[(size_t)row * lampPoints + (size_t)column] = (float)solution.lampAmps;
        }
    }

    std::printf ("lamp driver: %d points, %d unconverged, at most %d iterations\n", lampPoints * lampPoints, failures.count,
                 failures.worstIterations);
    return failures.count == 0
        && writeTableBlob (folder + "/TABBDOutput.dat", "TABBD", lampPoints, (float)inputMinimumVolts, (float)inputMaximumVolts, values);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The lamp table is attempted only after both transistor tables were written.
    if (!writeTransistorTables (folder) || !writeLampTable (folder))
    {
        std::fprintf (stderr, "table generation failed\n");
        return 1;
    }
    return 0;
}
