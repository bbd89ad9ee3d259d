#pragma once
// The 234-byte settings block: electrodes, graph style and colours, the file
// dialogs' directory, the print layout, the ADC input and the slope-analysis
// switch. The main window keeps a live copy that every dialog edits and a
// stored copy inside the configuration image; this layout is part of
// "galvtrac.ini".

#include <array>
#include <cstdint>
#include <span>

#include "config/PrintLayout.h"
#include "core/Colour.h"
#include "core/FixedText.h"
#include "core/LittleEndian.h"
#include "core/Real48.h"
#include "resources/CommandIds.h"

namespace galvo {

struct TSettingsRecord {
  static constexpr std::size_t kSize = 234;
  static constexpr int kCustomColours = 16;
  // The menu item's number, as the file has always stored it.
  static constexpr std::uint16_t kSlopeAnalysisOn = cmd::kSlopeAnalysis;

  std::uint8_t electrodes = 0;                        // 0: 2, 3 or 4
  LeU16 markType;                                     // 1: pen style of the grid (0 solid, 1 dash, 2 dots, 5 none)
  LeU16 axisPartition;                                // 3: grid divisions per axis
  TColour lineColour;                                 // 5: the measured curve
  TColour markColour;                                 // 9: the grid lines
  TColour backgroundColour;                           // 13
  std::array<TColour, kCustomColours> customColours;  // 17: the colour chooser's own colours
  FixedText<68> dialogDirectory;                      // 81: where the file dialogs open
  TPrintLayout printLayout;                           // 149: frame, margins, font, print colours
  std::uint8_t adcInput = 0;                          // 231
  LeU16 slopeAnalysis;                                // 232: kSlopeAnalysisOn or 0

  static TSettingsRecord Default();

  void WriteTo(std::span<std::uint8_t, kSize> out) const;
  static TSettingsRecord ReadFrom(std::span<const std::uint8_t, kSize> in);

  friend bool operator==(const TSettingsRecord&, const TSettingsRecord&) = default;
};
static_assert(sizeof(TSettingsRecord) == TSettingsRecord::kSize);
static_assert(alignof(TSettingsRecord) == 1);

}  // namespace galvo
