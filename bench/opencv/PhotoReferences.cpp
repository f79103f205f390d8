/*
 * Each reference does its preparation in its constructor and the work to be timed in Run, which
 * leaves the prepared images untouched and so can be repeated on equal input. The OpenCV data sits
 * in an Images struct defined here, which keeps cv types out of the header. Photos arrive with
 * rows from the bottom and are flipped once, while layer maps are taken as they are. Run boils its
 * result down to one number that depends on the computed pixels or outlines.
 */
#include "PhotoReferences.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace PhotoBench {
namespace {

// The pipeline's gradient is measured on intensities 0..1 and divided by
// the 5 x 5 kernel's weight on one side (48); OpenCV's is on 0..255 and not
// divided.
constexpr double kMagnitudeScale = 48.0 * 255.0;
// Used as both the low and the high threshold, so this pass has no weak edges to link. On OpenCV's
// scale it is 0.2 * 12240 = 2448.
constexpr double kMeasuringThreshold = 0.2 * kMagnitudeScale;
constexpr double kLowThreshold = 0.03727169 * kMagnitudeScale;
constexpr double kHighThreshold = 0.09785528 * kMagnitudeScale;

// The photo as OpenCV holds it: rows from the top.
cv::Mat FromRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The Mat only borrows the vector's memory, and the const_cast is needed because its constructor
  // takes a non-const pointer. Nothing writes through it: flip fills a Mat with its own buffer, so
  // the returned image stays valid after the vector is gone.
  cv::Mat image(height, width, CV_8UC4, const_cast<std::uint8_t*>(rgba.data()));
  cv::Mat flipped;
  cv::flip(image, flipped, 0);
  return flipped;
}

}  // namespace

// --- Canny ---

struct CannyReference::Images {
  cv::Mat channels;  // red, green, blue, grey
};

CannyReference::CannyReference(const std::vector<std::uint8_t>& rgba, int width, int height)
    : images(std::make_unique<Images>()) {
  images->channels = FromRgba(rgba, width, height);
}

// Defaulted here and not in the header, because unique_ptr can only delete Images where the struct
// is complete. The other two references do the same.
CannyReference::~CannyReference() = default;

std::size_t CannyReference::Run() const {
  // A deep copy, since the grey channel is written into source and the median loop reuses its
  // buffer. A plain Mat assignment would share the pixels and change the stored photo for the next
  // Run.
  cv::Mat source = images->channels.clone();
  // Grey in the fourth channel, as the pipeline's grey pass makes it.
  cv::Mat grey;
  cv::transform(source, grey, cv::Matx<float, 1, 4>(0.2126f, 0.7152f, 0.0722f, 0.0f));
  // Channel 0 of grey goes to channel 3 of source, replacing the alpha, which had weight 0 in the
  // grey sum.
  const int fromTo[] = {0, 3};
  cv::mixChannels(&grey, 1, &source, 1, fromTo, 1);
  cv::Mat filtered;
  for (int i = 0; i < 10; ++i) {
    cv::medianBlur(source, filtered, 3);
    // The swap makes each pass read the previous pass's output without copying, and leaves the
    // tenth result in source after the loop.
    std::swap(source, filtered);
  }
  cv::Mat measuring;
  cv::Canny(source, measuring, kMeasuringThreshold, kMeasuringThreshold, 5, true);
  const int measured = cv::countNonZero(measuring);
  cv::Mat edges;
  cv::Canny(source, edges, kLowThreshold, kHighThreshold, 5, true);
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
  cv::dilate(edges, edges, kernel, {-1, -1}, 4);
  cv::erode(edges, edges, kernel, {-1, -1}, 2);
  // A pixel count is never negative, so the second term adds 0. It only makes the result depend on
  // the measuring pass.
  return static_cast<std::size_t>(cv::countNonZero(edges)) + (measured < 0 ? 1 : 0);
}

// --- Contours ---

struct ContourReference::Images {
  std::vector<cv::Mat> masks;
};

ContourReference::ContourReference(const std::vector<std::uint32_t>& layerMap, int width, int height,
                                   std::vector<int> layers)
    : images(std::make_unique<Images>()) {
  for (const int layer : layers) {
    // Declared inside the loop so that each layer gets its own buffer. push_back copies just the
    // Mat header, and a Mat shared between layers would leave every entry showing the last one.
    cv::Mat mask(height, width, CV_8UC1);
    for (int y = 0; y < height; ++y) {
      auto* row = mask.ptr<std::uint8_t>(y);
      for (int x = 0; x < width; ++x) {
        row[x] = layerMap[static_cast<std::size_t>(y) * width + x] == static_cast<std::uint32_t>(layer) ? 255 : 0;
      }
    }
    images->masks.push_back(mask);
  }
}

ContourReference::~ContourReference() = default;

std::size_t ContourReference::Run(float reduction) const {
  std::size_t kept = 0;
  for (const cv::Mat& mask : images->masks) {
    std::vector<std::vector<cv::Point>> contours;
    // RETR_LIST returns the borders of holes as well as outer borders, without nesting, so a ring
    // counts as two outlines if both survive the simplification.
    cv::findContours(mask, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<cv::Point> simplified;
    for (const auto& contour : contours) {
      cv::approxPolyDP(contour, simplified, reduction, true);
      // At least four corners must remain: a rectangle reduced to 4 points counts, a triangle with
      // 3 does not.
      if (simplified.size() > 3) ++kept;
    }
  }
  return kept;
}

// --- CIEDE2000 ---

struct Ciede2000Reference::Images {
  cv::Mat rgb;  // 0..1 floats
  std::vector<float> labelL, labelA, labelB;
  std::vector<std::uint8_t> labelLayer;
};

Ciede2000Reference::Ciede2000Reference(const std::vector<std::uint8_t>& rgba, int width, int height,
                                       const std::vector<std::vector<std::pair<float, float>>>& samples)
    : images(std::make_unique<Images>()) {
  cv::Mat rgb8;
  cv::cvtColor(FromRgba(rgba, width, height), rgb8, cv::COLOR_RGBA2RGB);
  // For float input the Lab conversion expects channels in 0..1 and gives L in 0..100, the range
  // the DeltaE constants are made for.
  rgb8.convertTo(images->rgb, CV_32FC3, 1.0 / 255.0);
  cv::Mat lab;
  cv::cvtColor(images->rgb, lab, cv::COLOR_RGB2Lab);
  for (std::size_t layer = 0; layer < samples.size(); ++layer) {
    for (const auto& [u, v] : samples[layer]) {
      // The window starts one pixel before the sample and is clamped to lie inside the image,
      // which must be at least 3 x 3. With width 100, u = 0.5 gives columns 49 to 51, and u = 1
      // gives 99, clamped to 97, so columns 97 to 99. v counts from the bottom, hence 1 - v for
      // the rows.
      const int px = std::clamp(static_cast<int>(u * width) - 1, 0, width - 3);
      const int py = std::clamp(static_cast<int>((1.0f - v) * height) - 1, 0, height - 3);
      const cv::Scalar mean = cv::mean(lab(cv::Rect(px, py, 3, 3)));
      images->labelL.push_back(static_cast<float>(mean[0]));
      images->labelA.push_back(static_cast<float>(mean[1]));
      images->labelB.push_back(static_cast<float>(mean[2]));
      // One byte per label, matching the 8-bit label image, so layer indices must stay within
      // 0..255.
      images->labelLayer.push_back(static_cast<std::uint8_t>(layer));
    }
  }
}

Ciede2000Reference::~Ciede2000Reference() = default;

namespace {

constexpr float kDegrees = 57.29577951f;
constexpr float kRadians = 0.01745329252f;
constexpr float kPow25To7 = 6103515625.0f;

// CIEDE2000 (kL = kC = kH = 1) between arrays of pixels and one label, n
// pixels at a time; branches are selections so the loop vectorises.
void DeltaE(const float* l1, const float* a1, const float* b1, float l2, float a2, float b2, float* out, int n) {
  const float c2 = std::sqrt(a2 * a2 + b2 * b2);
#pragma omp simd
  for (int i = 0; i < n; ++i) {
    const float c1 = std::sqrt(a1[i] * a1[i] + b1[i] * b1[i]);
    const float cBar = 0.5f * (c1 + c2);
    const float cBar7 = cBar * cBar * cBar * cBar * cBar * cBar * cBar;
    const float g = 0.5f * (1.0f - std::sqrt(cBar7 / (cBar7 + kPow25To7)));
    const float a1p = (1.0f + g) * a1[i];
    const float a2p = (1.0f + g) * a2;
    const float c1p = std::sqrt(a1p * a1p + b1[i] * b1[i]);
    const float c2p = std::sqrt(a2p * a2p + b2 * b2);
    float h1p = std::atan2(b1[i], a1p) * kDegrees;
    // atan2 gives -180..180 degrees; negative hues move up by a full turn so that both lie in
    // 0..360 before they are compared.
    h1p = h1p < 0.0f ? h1p + 360.0f : h1p;
    float h2p = std::atan2(b2, a2p) * kDegrees;
    h2p = h2p < 0.0f ? h2p + 360.0f : h2p;
    const float dLp = l2 - l1[i];
    const float dCp = c2p - c1p;
    const float product = c1p * c2p;
    const float dh = h2p - h1p;
    // Takes the short way round the hue circle: hues 350 and 10 differ by -340, which becomes 20.
    float dhp = dh > 180.0f ? dh - 360.0f : (dh < -180.0f ? dh + 360.0f : dh);
    dhp = product == 0.0f ? 0.0f : dhp;
    const float dHp = 2.0f * std::sqrt(product) * std::sin(0.5f * dhp * kRadians);
    const float lBarP = 0.5f * (l1[i] + l2);
    const float cBarP = 0.5f * (c1p + c2p);
    const float hSum = h1p + h2p;
    // The mean hue must lie on the same short arc. For 350 and 10 the plain mean would be 180, but
    // the sum 360 takes the last branch and gives 0.
    float hBarP = std::fabs(h1p - h2p) <= 180.0f ? 0.5f * hSum
                                                 : (hSum < 360.0f ? 0.5f * (hSum + 360.0f) : 0.5f * (hSum - 360.0f));
    // A colour without chroma has no hue and atan2(0, 0) gives 0, so the sum is simply the other
    // colour's hue.
    hBarP = product == 0.0f ? hSum : hBarP;
    const float t = 1.0f - 0.17f * std::cos((hBarP - 30.0f) * kRadians) + 0.24f * std::cos(2.0f * hBarP * kRadians) +
                    0.32f * std::cos((3.0f * hBarP + 6.0f) * kRadians) -
                    0.20f * std::cos((4.0f * hBarP - 63.0f) * kRadians);
    const float x = (hBarP - 275.0f) / 25.0f;
    const float dTheta = 30.0f * std::exp(-x * x);
    const float cBarP7 = cBarP * cBarP * cBarP * cBarP * cBarP * cBarP * cBarP;
    const float rC = 2.0f * std::sqrt(cBarP7 / (cBarP7 + kPow25To7));
    const float l50 = (lBarP - 50.0f) * (lBarP - 50.0f);
    const float sL = 1.0f + 0.015f * l50 / std::sqrt(20.0f + l50);
    const float sC = 1.0f + 0.045f * cBarP;
    const float sH = 1.0f + 0.015f * cBarP * t;
    const float rT = -std::sin(2.0f * dTheta * kRadians) * rC;
    const float fL = dLp / sL;
    const float fC = dCp / sC;
    const float fH = dHp / sH;
    out[i] = std::sqrt(fL * fL + fC * fC + fH * fH + rT * fC * fH);
  }
}

}  // namespace

std::size_t Ciede2000Reference::Run() const {
  const cv::Mat& rgb = images->rgb;
  cv::Mat lab;
  cv::cvtColor(rgb, lab, cv::COLOR_RGB2Lab);
  cv::Mat labels(rgb.rows, rgb.cols, CV_8UC1);
  const Images& data = *images;
  cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range& rows) {
    const int width = rgb.cols;
    // Scratch rows belong to one call of the lambda, and each call writes only its own rows of
    // labels, so the threads need no lock.
    std::vector<float> l(width), a(width), b(width), best(width), distance(width);
    for (int y = rows.start; y < rows.end; ++y) {
      const auto* pixels = lab.ptr<cv::Vec3f>(y);
      for (int x = 0; x < width; ++x) {
        l[x] = pixels[x][0];
        a[x] = pixels[x][1];
        b[x] = pixels[x][2];
        best[x] = 1e30f;
      }
      auto* out = labels.ptr<std::uint8_t>(y);
      for (std::size_t k = 0; k < data.labelL.size(); ++k) {
        DeltaE(l.data(), a.data(), b.data(), data.labelL[k], data.labelA[k], data.labelB[k], distance.data(), width);
        const std::uint8_t layer = data.labelLayer[k];
        for (int x = 0; x < width; ++x) {
          // Strictly nearer, so a tie keeps the earlier label: distances 5, 3, 3 choose the
          // second. The start value 1e30 lets the first label win, which means at least one label
          // is needed for out to be filled.
          const bool nearer = distance[x] < best[x];
          best[x] = nearer ? distance[x] : best[x];
          out[x] = nearer ? layer : out[x];
        }
      }
    }
  });
  return static_cast<std::size_t>(cv::sum(labels)[0]);
}

}  // namespace PhotoBench
