#pragma once
// Time-of-flight computation: from the projectile mass M1, the target atom mass M2, the primary
// energy E0, the scattering angle and the flight paths, the energy after a single elastic
// binary collision and the flight time; from a picked peak the time shift; and the conversion
// of the channel axis to time of flight (ns) or particle energy (eV), optionally after dividing
// every spectrum by its collected charge (current.txt).
#include "workbench.h"

#include <string>

namespace tofana {

// Elementary charge (J per eV) and atomic mass unit (kg) as used by the kinematics.
constexpr double ELEMENTARY_CHARGE = 1.602e-19;
constexpr double ATOMIC_MASS_UNIT = 1.660538921e-27;
constexpr double ATOMIC_MASS_UNIT_NS = 1.660538921e-18; // u × 10^9
constexpr double HALF_ATOMIC_MASS_UNIT = 8.302694605e-28;
// The alternative configuration takes the proton mass as 1837 electron masses.
constexpr double ELECTRON_MASS = 9.11e-31;

// Time ranges offered for the channels of a spectrum, in microseconds, in the order of the list.
constexpr std::uint8_t TIME_RANGES[4] = {5, 10, 20, 2};

// The dialog's inputs and outputs as texts, with the availability of its controls.
struct TofDialog {
    std::string m1 = "4";
    std::string m2 = "59";
    std::string e0 = "2000";
    std::string angle = "152";
    std::string sourcePath = "0";    // "Fly path:" left of "+": source to target
    std::string flightPath = "1.23"; // right of "+": target to detector
    int timeRangeIndex = -1;         // selected item of "Time Axis:"; -1 none
    bool timeRangeEnabled = true;
    std::string e1Text, tofText, channelText, peakPositionText, shiftText;
    bool getPeakEnabled = false;
    bool okEnabled = false;
    bool energySpectrum = false;
    bool detectorCorrection = false;
    bool detectorCorrectionEnabled = false;
    bool includeCurrent = false;
};

// K = ((cos θ + √(A² − sin²θ)) / (A + 1))², θ in degrees; throws FpError when A < sin θ.
double kinematicFactor(double A, double thetaDegrees);
// Detector efficiency at an energy of x keV.
double detectorEfficiency(double keV);

// Opening "Time / Energy axis...": peak picking on, the inputs from Tofana.cfg of the current
// folder, else of `configPath`, else the defaults.
Outcome openTofDialog(Workbench& wb, TofDialog& dlg);
// Closing the dialog: peak picking off.
void closeTofDialog(Workbench& wb);
// "Calculate".
Outcome calculate(Workbench& wb, TofDialog& dlg);
// "Get peak position".
Outcome getPeakPosition(Workbench& wb, TofDialog& dlg);
// "OK": charge normalisation, time axis, energy axis; `failed` keeps the dialog open. An interval
// picked on the old axis is forgotten: its ends were in other units.
Outcome applyAxis(Workbench& wb, TofDialog& dlg);
// The bottom maximum of a new energy axis (see applyAxis).
double energyAxisMaximum(const Workbench& wb);
// A change of the "Energy spectrum" tick.
void setEnergySpectrum(Workbench& wb, TofDialog& dlg, bool ticked);

// Tofana.cfg: reads the inputs (missing lines read as empty texts) and writes the eight lines.
Outcome readTofConfig(const std::string& path, TofDialog& dlg);
bool writeTofConfig(const std::string& path, const TofDialog& dlg, const std::string& currentFolder);
// The buttons "Save values to program directory" and "Save values to spectra directory".
Outcome saveValuesToProgramDirectory(const Workbench& wb, const TofDialog& dlg);
Outcome saveValuesToSpectraDirectory(const Workbench& wb, const TofDialog& dlg);
// Tofana.cfg in the per-user configuration folder.
std::string defaultConfigPath();

} // namespace tofana
