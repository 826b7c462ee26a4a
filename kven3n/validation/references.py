"""Published reflection coefficients of light ions at normal incidence, for comparison with kven3n.

Sources
-------
[TJS] E. W. Thomas, R. K. Janev and J. Smith, "Scaling of particle reflection coefficients",
      Nuclear Instruments and Methods in Physics Research B 69 (1992) 427-436,
      doi:10.1016/0168-583X(92)95298-6. Empirical fits to the measured particle reflection
      coefficients R_N (and the energy reflection coefficients R_E) of H, D, T and He on solids
      together with the TRIM values, in the form
          R = A1 ln(A2 eps + e) / (1 + A3 eps^A4 + A5 eps^A6)
      with one set of A1..A6 per range of the mass ratio mu = M2/M1 (mu = 1, 3, 6-7, 12-15,
      >= 20) and the reduced energy
          eps = 32.55 mu E[keV] / ((1 + mu) Z1 Z2 sqrt(Z1^0.67 + Z2^0.67)).
      The coefficients below are those of the paper as transcribed in two public codes:
      gt-frc/GTNEUT, reflect.f (R_N and R_E; it cites [TJS] and W. Eckstein, J. Nucl. Mater.
      248 (1997) 1) and lcpp-org/RustBCA, scripts/formulas.py (R_N; the same numbers).
[SSL] J. Schou, H. Sorensen and U. Littmark, "Energy reflection coefficients for 5-10 keV He
      ions incident on Au, Ag, and Cu", Technical University of Denmark (DTU Orbit record of the
      journal article). Measured with the calorimetric deuterium-film method: the energy
      reflection coefficient of He on Cu, Ag and Au lies on one curve of the reduced energy,
      falling from 0.14 at eps = 0.2 to 0.04 at eps = 1.6; for He it is 20-30 % above that of
      hydrogen at the same eps.
"""
import math

E = 2.71828

# Rows: mu = 1, 3, 6-7, 12-15, >= 20.
RN = [(0.02129, 16.39, 26.39, 0.9131, 6.249, 2.550),
      (0.3680, 2.985, 7.122, 0.5802, 4.211, 1.597),
      (0.5173, 2.549, 5.325, 0.5719, 1.094, 1.933),
      (0.6192, 20.01, 8.922, 0.6669, 1.864, 1.899),
      (0.8250, 21.41, 8.606, 0.6425, 1.907, 1.927)]
RE = [(0.001445, 404.7, 73.73, 0.6519, 34.66, 1.971),
      (0.2058, 3.848, 19.07, 0.4872, 15.13, 1.638),
      (0.4222, 3.092, 13.17, 0.5393, 4.464, 1.877),
      (0.4484, 27.16, 15.66, 0.6598, 7.967, 1.822),
      (0.6831, 27.16, 15.66, 0.6598, 7.967, 1.822)]
GROUPS = [(1.0, 1.0), (3.0, 3.0), (6.0, 7.0), (12.0, 15.0), (20.0, math.inf)]


def reduced_energy(e0_kev, z1, m1, z2, m2):
    mu = m2 / m1
    return 32.55 * mu * e0_kev / ((1.0 + mu) * z1 * z2 * math.sqrt(z1 ** 0.67 + z2 ** 0.67))


def group(mu):
    """The mass-ratio group of the fit: the one that holds mu (within 2 %, so that 12.011/4.0026
    counts as 3), else the nearest (the fit has no set for the gaps between groups; the table
    marks such a case)."""
    best, distance = 0, math.inf
    for k, (lo, hi) in enumerate(GROUPS):
        d = 0.0 if 0.98 * lo <= mu <= 1.02 * hi else min(abs(mu - lo), abs(mu - hi)) / mu
        if d < distance:
            best, distance = k, d
    return best, distance == 0.0


def _fit(a, eps):
    a1, a2, a3, a4, a5, a6 = a
    return a1 * math.log(a2 * eps + E) / (1.0 + a3 * eps ** a4 + a5 * eps ** a6)


def reduced_energy_universal(e0_kev, z1, m1, z2, m2):
    """The reduced energy with the universal screening length 0.8854 a0/(Z1^0.23 + Z2^0.23) in
    place of the Lindhard one: the other convention in use. The two agree within a few per cent
    on Ni and Au and differ by about 20 % on C."""
    return 32.53 * m2 * e0_kev / (z1 * z2 * (m1 + m2) * (z1 ** 0.23 + z2 ** 0.23))


def tjs_universal(e0_kev, z1, m1, z2, m2):
    """R_N, R_E of the [TJS] fit evaluated at the reduced energy of the universal screening."""
    eps = reduced_energy_universal(e0_kev, z1, m1, z2, m2)
    k, _ = group(m2 / m1)
    return _fit(RN[k], eps), _fit(RE[k], eps)


def tjs(e0_kev, z1, m1, z2, m2):
    """R_N, R_E of [TJS], whether mu lies inside a group of the fit, and eps."""
    eps = reduced_energy(e0_kev, z1, m1, z2, m2)
    k, inside = group(m2 / m1)
    return _fit(RN[k], eps), _fit(RE[k], eps), inside, eps


# [SSL]: the measured energy reflection coefficient of He on Cu, Ag, Au against eps, given in
# the abstract by its two end points (the curve between them is not reproduced here).
SSL_HE_ENERGY_REFLECTION = [(0.2, 0.14), (1.6, 0.04)]

# [SSL]: the measured energy reflection coefficient of He on Cu at 5 and 10 keV (keV, R_E),
# about 0.061 and 0.040 as quoted from the paper's results; the paper itself could not be read
# here, so these are rounded values.
SSL_HE_CU_ENERGY_REFLECTION = [(5.0, 0.061), (10.0, 0.040)]


def measured_re(ion, target, e0_kev):
    """A measured R_E for a case, with its source tag, or None."""
    if ion == "He" and target == "Cu":
        for e, re in SSL_HE_CU_ENERGY_REFLECTION:
            if e == e0_kev:
                return re, "[SSL]"
    return None
