// The renderer's GLSL sources (without the #version line, which depends on the context).
#pragma once

namespace engine::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kColorVertex;    // coloured 3D quads: particles, world-space images
extern const char* const kColorFragment;
extern const char* const kUiVertex;       // screen-space interface, pixels from the top-left
extern const char* const kUiFragment;

}  // namespace engine::shaders
