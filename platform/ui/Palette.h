// The look every screen shares: one palette, one font family (DejaVu Sans,
// see FontLibrary), text sizes and the rounding of panels. Colours are
// named for their use. The game is drawn on paper, so panels are paper on
// a dark desk, text is ink and the accent is a pencil orange.
#pragma once

#include "platform/ui/Color.h"

namespace Platform::UI {

struct Palette {
  static constexpr Color Desk{0.13f, 0.15f, 0.20f, 1.0f};          // screen backgrounds, loading screens
  static constexpr Color Paper{0.97f, 0.95f, 0.90f, 1.0f};         // panels and cards
  static constexpr Color PaperShade{0.90f, 0.87f, 0.80f, 1.0f};    // wells, tracks, field backgrounds
  static constexpr Color Ink{0.17f, 0.18f, 0.26f, 1.0f};           // text on paper
  static constexpr Color InkMuted{0.45f, 0.47f, 0.55f, 1.0f};      // hints, placeholders
  static constexpr Color TextOnDark{0.96f, 0.95f, 0.92f, 1.0f};    // text on the desk and on accents
  static constexpr Color Accent{0.95f, 0.50f, 0.23f, 1.0f};        // buttons, fills, marks
  static constexpr Color AccentDark{0.78f, 0.37f, 0.14f, 1.0f};    // handles, outlines of accents
  static constexpr Color Danger{0.84f, 0.27f, 0.27f, 1.0f};        // errors, destructive actions
  static constexpr Color Success{0.24f, 0.62f, 0.43f, 1.0f};       // confirmations, rewards
  static constexpr Color Shade{0.0f, 0.0f, 0.0f, 0.45f};           // dimming behind pop-ups

  static constexpr float kTitleSize = 40.0f;  // canvas units at the reference resolution
  static constexpr float kBodySize = 26.0f;
  static constexpr float kSmallSize = 20.0f;
  // Corner radius of panels and buttons, canvas units.
  static constexpr float kCornerRadius = 16.0f;
  // The layout's reference resolution: landscape 1280 x 720, scaled to the screen.
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
};

}  // namespace Platform::UI
