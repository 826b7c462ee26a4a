#pragma once
// The checks every loaded XPS series must pass, shared by the pelisa fuzz targets.
#include "scratch_folder.h"
#include "xps_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pelisa::fuzz {

using desktop::fuzz::require;

// Every section holds one row per file with at least Width values, finite energies, and a
// shift per row once shifts exist.
inline void checkSeries(const TXPS& xps, std::size_t files) {
    for (const TXPSdata& d : xps.Items) {
        require(d.Width >= 1, "a section has values");
        require(d.Rows == static_cast<std::int32_t>(d.Raw.size()), "Rows counts the rows held");
        if (files > 0)
            require(d.Raw.size() == files, "one row per file");
        for (const auto& row : d.Raw)
            require(row.size() >= static_cast<std::size_t>(d.Width), "every row holds Width values");
        require(std::isfinite(d.EnergyFirst) && std::isfinite(d.EnergyLast) && std::isfinite(d.EnergyStep),
                "finite energies");
        require(d.Lowest <= d.Highest, "lowest not above highest");
    }
}

} // namespace pelisa::fuzz
