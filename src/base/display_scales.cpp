#include "base/display_scales.h"

#include "base/registry_settings.h"

double scaleX = kReferenceScale;
double scaleY = kReferenceScale;

namespace {

// The stored scale when the display settings could have given it, else the one in force. The
// bounds allow for the six decimals that the value is written with.
double StoredScale(const CRegistrySettings& registry, const char* name, double inForce, int minPixels, int maxPixels,
                   double pixelsPerScale) {
    constexpr double kWritten = 1e-5;
    const double stored = registry.GetFloat(name, static_cast<float>(inForce));
    if (!(stored >= minPixels / pixelsPerScale - kWritten && stored <= maxPixels / pixelsPerScale + kWritten))
        return inForce;
    return static_cast<float>(stored);
}

}  // namespace

void LoadDisplayScales(const CRegistrySettings& registry) {
    scaleX = StoredScale(registry, "scaleX", scaleX, kMinGridPictureWidth, kMaxGridPictureWidth, kPixelsPerScaleX);
    scaleY = StoredScale(registry, "scaleY", scaleY, kMinGridPictureHeight, kMaxGridPictureHeight, kPixelsPerScaleY);
}

void SaveDisplayScales(const CRegistrySettings& registry) {
    registry.WriteFloat("scaleX", static_cast<float>(scaleX));
    registry.WriteFloat("scaleY", static_cast<float>(scaleY));
}

void ResetDisplayScales() {
    scaleX = kReferenceScale;
    scaleY = kReferenceScale;
}

int DisplayWidth(int pixelsAt100) {
    return scaleX == kReferenceScale ? pixelsAt100 : static_cast<int>(pixelsAt100 * scaleX / kReferenceScale);
}

int DisplayHeight(int pixelsAt100) {
    return scaleY == kReferenceScale ? pixelsAt100 : static_cast<int>(pixelsAt100 * scaleY / kReferenceScale);
}
