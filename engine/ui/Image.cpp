/*
 * Fetches the image's RectTransform on creation; pointer hits depend on it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::OnCreate() { RectTransform::Of(gameObject()); }

}  // namespace engine
