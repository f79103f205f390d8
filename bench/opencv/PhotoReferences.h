// The photo pipeline's work done by OpenCV, as references for the photo
// benchmark: built only when OpenCV is found, and kept free of OpenCV's
// headers so the benchmark itself does not need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace PhotoBench {

// The edge path's work: red, green, blue and grey each median-filtered ten
// times (3 x 3), the 5 x 5 Sobel gradient of the strongest channel, a
// measuring Canny at the fixed thresholds whose edge pixels are counted,
// the result Canny at the thresholds the pipeline derives, then four
// dilations and two erosions. Run gives the result's edge-pixel count.
class CannyReference {
public:
  CannyReference(const std::vector<std::uint8_t>& rgba, int width, int height);
  ~CannyReference();
  std::size_t Run() const;

private:
  struct Images;
  std::unique_ptr<Images> images;
};

// Outlines of each layer of a layer map (rows from the top):
// findContours, then approxPolyDP with the reduction as tolerance, the short
// ones dropped. Run gives the number of outlines kept.
class ContourReference {
public:
  ContourReference(const std::vector<std::uint32_t>& layerMap, int width, int height, std::vector<int> layers);
  ~ContourReference();
  std::size_t Run(float reduction) const;

private:
  struct Images;
  std::unique_ptr<Images> images;
};

// Colour classification: the photo converted to CIELAB by OpenCV, the label
// colours the mean Lab of a 3 x 3 window at each sample, and every pixel
// given the layer of its nearest label under CIEDE2000, computed in a loop
// the compiler vectorises, rows spread over OpenCV's threads. Run gives a
// checksum of the labels.
class Ciede2000Reference {
public:
  Ciede2000Reference(const std::vector<std::uint8_t>& rgba, int width, int height,
                     const std::vector<std::vector<std::pair<float, float>>>& samples);
  ~Ciede2000Reference();
  std::size_t Run() const;

private:
  struct Images;
  std::unique_ptr<Images> images;
};

}  // namespace PhotoBench
