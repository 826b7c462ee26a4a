// The sections of an XPS series: one intensity table per energy region, one row per
// opened file and one column per energy point.
#pragma once

#include "csv_loader.h"
#include "image24.h"

#include <cstdint>
#include <vector>

namespace pelisa {

using Tpole = tabulo::TsDynpole;          // rows of int32 intensities
using Tposun = std::vector<std::int32_t>; // per-row whole-column shifts
using Tzbytekposunu = std::vector<float>; // per-row fractional shifts

struct TXPSdata {
    double EnergyLast = 0;  // binding energy [eV] of the last column ("EMin")
    double EnergyFirst = 0; // binding energy [eV] of column 0 ("Emax")
    double EnergyStep = 0;  // energy step per column [eV]
    Image24 Picture;        // Width x Rows grey image of the displayed rows
    std::int32_t PeakColumn = 0;
    std::int32_t HalfWidth = 0;
    std::int32_t Lowest = 0;
    std::int32_t Highest = 0;
    std::int32_t Width = 0; // number of columns; every row holds at least this many values
    std::int32_t Rows = 0;
    Tposun Shifts;
    Tzbytekposunu Remainders;
    Tpole Raw;
    Tpole Smoothed;                // empty until the first smoothing
    bool DisplaysSmoothed = false; // which rows are drawn, searched and exported

    const Tpole& Displayed() const { return DisplaysSmoothed ? Smoothed : Raw; }
};

struct TXPS {
    std::vector<TXPSdata> Items;
    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
};

// Sets Lowest and Highest from every stored value of every row of Raw.
void findLowestHighest(TXPSdata& section);

// Draws the section's Picture from `rows`: grey levels spread over Lowest..Highest, the
// green halved inside the peak band PeakColumn - HalfWidth .. PeakColumn + HalfWidth - 1.
// A section whose values are all equal is drawn in one mid grey.
void RenderSection(TXPSdata& section, const Tpole& rows);

} // namespace pelisa
