/*
 * Keeps the horizontal and vertical display scales as globals, moves them to and from the
 * registry, and converts lengths drawn for the reference scale to the scale in force.
 */
#include "infra/display_scales.h"

#include "infra/registry_settings.h"

double scaleX = kReferenceScale;
double scaleY = kReferenceScale;

void LoadDisplayScales(const CRegistrySettings& registry) {
    scaleX = static_cast<float>(registry.GetFloat("scaleX", static_cast<float>(scaleX)));
    scaleY = static_cast<float>(registry.GetFloat("scaleY", static_cast<float>(scaleY)));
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
    // At scale 5.0 a length of 10 becomes 10 * 5 / 4 = 12.5, truncated to 12. At the reference
    // scale the length is returned unchanged.
    return scaleX == kReferenceScale ? pixelsAt100 : static_cast<int>(pixelsAt100 * scaleX / kReferenceScale);
}

int DisplayHeight(int pixelsAt100) {
    return scaleY == kReferenceScale ? pixelsAt100 : static_cast<int>(pixelsAt100 * scaleY / kReferenceScale);
}
