#pragma once
// Registers the widget components (RectTransform, Canvas, Image, Button) so scenes can name them.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
