/*
 * Smooths a picture by giving each pixel the mean colour of whichever of four neighbouring windows
 * varies least. Kuwahara first builds two tables with BoxMean, the mean colour and the mean
 * deviation of the window centred on each pixel, and then only looks up four entries per pixel.
 * The result goes back into the caller's array.
 */
#include "photogeo/PhotoGeo/Preprocessing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "photogeo/PhotoGeo/Utl.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {
namespace {

using Vector3 = Utl::Vector3;

// Separable box mean over kernelSize x kernelSize, positions past an edge
// reading the edge: first along rows, then along columns.
double Divide(double sum, int count) { return sum / count; }
Vector3 Divide(Vector3 sum, int count) {
  const auto n = static_cast<float>(count);
  return {sum.x / n, sum.y / n, sum.z / n};
}

// Two passes cost 2 x kernelSize reads per pixel instead of kernelSize squared, 10 instead of 25
// for radius 2, and dividing by kernelSize in each gives the same mean. The Divide for double has
// to stand above this template, or the call would not find it.
template <class T>
std::vector<T> BoxMean(const std::vector<T>& values, int width, int height, int radius, T zero) {
  const int kernelSize = 2 * radius + 1;
  const auto at = [width](int x, int y) { return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width; };
  std::vector<T> rows(values.size(), zero);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      T sum = zero;
      // At x = 0 with radius 2 this reads columns 0, 0, 0, 1, 2, so the divisor stays kernelSize
      // at the edges too.
      for (int k = -radius; k <= radius; ++k) sum = sum + values[at(std::clamp(x + k, 0, width - 1), y)];
      rows[at(x, y)] = Divide(sum, kernelSize);
    }
  }
  std::vector<T> mean(values.size(), zero);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      T sum = zero;
      for (int k = -radius; k <= radius; ++k) sum = sum + rows[at(x, std::clamp(y + k, 0, height - 1))];
      mean[at(x, y)] = Divide(sum, kernelSize);
    }
  }
  return mean;
}

}  // namespace

void Preprocessing::Kuwahara(std::vector<Platform::Render::Color>& pixels, int width, int height, int kernelSize) {
  if (kernelSize % 2 == 0 || kernelSize <= 2) {
    Debug::LogError("KuwaharaFilter: Filter size not valid.");
    return;
  }
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument(std::string(kClassName) + ".Kuwahara: The array does not hold width x height pixels.");
  }
  if (pixels.empty()) return;
  const int radius = (kernelSize - 1) / 2;
  std::vector<Vector3> rgb(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) rgb[i] = {pixels[i].r, pixels[i].g, pixels[i].b};
  const std::vector<Vector3> mean = BoxMean(rgb, width, height, radius, Vector3{});

  std::vector<double> deviation(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The means are taken over the stored values, but the deviation from them is measured in
    // linear RGB.
    const double d = Utl::EuclideanDistanceSqr(Utl::ToLinear(rgb[i]), Utl::ToLinear(mean[i]));
    deviation[i] = d * d;
  }
  const std::vector<double> variance = BoxMean(deviation, width, height, radius, 0.0);

  const auto at = [width, height](int x, int y) {
    return static_cast<std::size_t>(std::clamp(x, 0, width - 1)) +
           static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each window is centred radius away on a diagonal and has the pixel in its corner: with
      // radius 2 and x = 10 the left ones cover columns 6 to 10 and the right ones 10 to 14.
      const std::size_t a = at(x - radius, y - radius);
      const std::size_t b = at(x + radius, y - radius);
      const std::size_t c = at(x - radius, y + radius);
      const std::size_t d = at(x + radius, y + radius);
      // The comparisons are strict, so when all four are equal, as in a flat area, d is taken.
      const std::size_t m = variance[b] < variance[d] ? b : d;
      std::size_t chosen = m;
      if (variance[a] < std::min(variance[c], variance[m])) {
        chosen = a;
      } else if (variance[c] < variance[m]) {
        chosen = c;
      }
      Platform::Render::Color& pixel = pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width];
      pixel.r = mean[chosen].x;
      pixel.g = mean[chosen].y;
      pixel.b = mean[chosen].z;
    }
  }
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
