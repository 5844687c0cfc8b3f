#pragma once

class CRegistrySettings;

// The screen scales, in pixels per millimetre. 4.0 is 100 %: the scale the program's
// pictures are drawn for. The grid display settings change them; they live in the registry.
extern double scaleX;
extern double scaleY;
inline constexpr double kReferenceScale = 4.0;

// The sizes in pixels that the display settings give the generator grid's picture (44 x 303
// at 4.0), and the pixels that make one unit of scale across and down.
inline constexpr int kMinGridPictureWidth = 36, kMaxGridPictureWidth = 70;
inline constexpr int kMinGridPictureHeight = 270, kMaxGridPictureHeight = 500;
inline constexpr double kPixelsPerScaleX = 11.0, kPixelsPerScaleY = 75.75;

// Reads "scaleX" and "scaleY", each defaulting to the value in force; a stored scale that is
// no number or outside what the display settings allow gives the default too. The values
// pass through single precision, as they always have.
void LoadDisplayScales(const CRegistrySettings& registry);
void SaveDisplayScales(const CRegistrySettings& registry);
// Both back to 4.0 (start of the program, and tests).
void ResetDisplayScales();

// A length given in pixels at 100 %, at the current display scale: truncate(n x scale / 4).
int DisplayWidth(int pixelsAt100);
int DisplayHeight(int pixelsAt100);
