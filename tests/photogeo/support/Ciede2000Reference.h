// CIEDE2000 on the processor in double precision, the reference the
// classification pass is checked against.
#pragma once

#include <cmath>

namespace PhotoPipelineTest {

struct Lab {
  double l, a, b;
};

// Inputs are L, a, b values; angles are kept in radians throughout, so constants given in degrees
// pass through rad.
inline double Ciede2000Reference(Lab p, Lab q) {
  constexpr double pi = 3.14159265358979323846;
  auto rad = [](double degrees) { return degrees * pi / 180.0; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cBar7 = std::pow((c1 + c2) / 2, 7);
  // Runs from 0.5 for greys, where cBar7 is 0, towards 0 for strong colours, so a is stretched by
  // at most 1.5.
  const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  // Takes b first, like atan2, and shifts negative angles up by a full turn. A grey gets hue 0.
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a);
    return h < 0 ? h + 2 * pi : h;
  };
  const double h1p = hue(p.b, a1), h2p = hue(q.b, a2);
  const double product = c1p * c2p;
  double dhp = 0;
  if (product != 0) {
    // Takes the short way round the circle: from 350 to 10 degrees the raw difference is -340,
    // which becomes 20.
    dhp = h2p - h1p;
    if (dhp > pi) dhp -= 2 * pi;
    else if (dhp < -pi) dhp += 2 * pi;
  }
  const double dLp = q.l - p.l, dCp = c2p - c1p, dHp = 2 * std::sqrt(product) * std::sin(dhp / 2);
  const double lBar = (p.l + q.l) / 2, cBar = (c1p + c2p) / 2;
  // If either colour is grey its hue is 0, so the plain sum is already the other colour's hue and
  // must not be halved.
  double hBar = h1p + h2p;
  if (product != 0) {
    // Averages across the wrap: 300 and 20 degrees sum to 320, and (320 + 360) / 2 gives 340
    // instead of 160.
    if (std::abs(h1p - h2p) <= pi) hBar = (h1p + h2p) / 2;
    else if (h1p + h2p < 2 * pi) hBar = (h1p + h2p + 2 * pi) / 2;
    else hBar = (h1p + h2p - 2 * pi) / 2;
  }
  const double t = 1 - 0.17 * std::cos(hBar - rad(30)) + 0.24 * std::cos(2 * hBar) +
                   0.32 * std::cos(3 * hBar + rad(6)) - 0.20 * std::cos(4 * hBar - rad(63));
  // hBar goes back to degrees here because 275 and 25 are in degrees.
  const double dTheta = rad(30) * std::exp(-std::pow((hBar * 180 / pi - 275) / 25, 2));
  const double cBar7p = std::pow(cBar, 7);
  const double rC = 2 * std::sqrt(cBar7p / (cBar7p + std::pow(25.0, 7)));
  const double l50 = (lBar - 50) * (lBar - 50);
  const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50), sC = 1 + 0.045 * cBar, sH = 1 + 0.015 * cBar * t;
  const double rT = -std::sin(2 * dTheta) * rC;
  const double l = dLp / sL, c = dCp / sC, h = dHp / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace PhotoPipelineTest
