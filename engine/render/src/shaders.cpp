/*
 * GLSL sources in vertex and fragment pairs: a fragment stage's in variables take the vertex
 * stage's outs of the same name and type, so both halves change together. Attribute locations are
 * written into the text and must agree with the vertex arrays that feed them. The instanced stages
 * index uModels by gl_InstanceID, which caps one call at 16 lit or 32 depth instances. The lit
 * pair compares against uShadowMap, which works only if the depth pair drew it with the same
 * uLightViewProj.
 */
#include "shaders.h"

namespace engine::shaders {

// A run of renderers of one mesh and material is drawn as instances: uModels and uNormalMatrices
// hold each one's matrices.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModels[16];
uniform mat3 uNormalMatrices[16];
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
  vec4 w = uModels[gl_InstanceID] * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrices[gl_InstanceID] * aNormal;
  vUv = aUv;
  vShadow = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// ShadowVisibility averages nine depth comparisons, so six lit samples give 0.67; points outside
// the map count as lit. The bias grows as the surface turns from the light, from 0.0008 face-on to
// 0.0025 at a right angle, to keep a surface from shadowing itself. Fog also applies to unlit
// surfaces: it is 0.175 at half of uFogDistance and stops at 0.7, and a distance of 0 turns it
// off.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2D uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uReceiveShadows;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 fragColor;

float ShadowVisibility(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, uToLight)), 0.0008);
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      float d = texture(uShadowMap, p.xy + vec2(float(x), float(y)) * uShadowTexel).r;
      lit += (p.z - bias > d) ? 0.0 : 1.0;
    }
  return lit / 9.0;
}

void main() {
  vec4 albedo = uColor * texture(uTexture, vUv * uUvScale + uUvOffset);
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPos - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;  // both faces lit alike: meshes from code may wind either way
  vec3 color = albedo.rgb;
  if (uUnlit == 0) {
    float diffuse = max(dot(n, uToLight), 0.0);
    float vis = uReceiveShadows != 0 ? ShadowVisibility(n) : 1.0;
    vis = mix(1.0, vis, uShadowStrength);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color = albedo.rgb * (ambient * 0.78 + uLightColor * diffuse * vis * 0.45);
  }
  float f = uFogDistance > 0.0 ? clamp(length(toEye) / uFogDistance, 0.0, 1.0) : 0.0;
  color = mix(color, uFogColor, f * f * 0.7);
  fragColor = vec4(min(color, vec3(1.0)), albedo.a);
}
)";

// Casters of one mesh are drawn together, one instance each: uModels holds their model matrices.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModels[32];
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModels[gl_InstanceID] * vec4(aPosition, 1.0); }
)";

// The useful result is the depth that rasterisation writes; the colour is a constant.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: ids 0, 1 and 2 give clip corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the screen.
const char* const kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = p.y;  // 0 at the bottom edge, 1 at the top
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The cubic eases the blend at both ends: a quarter of the way up, only about 0.16 of uTop is
// mixed in.
const char* const kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float t = clamp(vHeight, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uTop, t * t * (3.0 - 2.0 * t)), 1.0);
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Alpha passes through unchanged; transparency depends on the blend state.
const char* const kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Turns pixels into clip space and flips y: on an 800 by 600 screen, (200,150) becomes (-0.5,
// 0.5). uScreen must not hold a zero.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aMode;
uniform vec2 uScreen;
out vec4 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec2 vMode;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vMode.y picks atlas or image, and vMode.x is the corner radius, where 0 skips the rounding.
// Otherwise d is the signed distance in pixels to the rounded outline, and alpha fades over one
// pixel around it. With half size 50 by 20 and radius 8, the point (50,0) gives d = 0 and alpha
// 0.5, while the corner (50,20) gives d = 3.3 and alpha 0.
const char* const kUiFragment = R"(
in vec4 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec2 vMode;
uniform sampler2D uTexture;  // images
uniform sampler2D uAtlas;    // glyphs: coverage in the red channel
out vec4 fragColor;
void main() {
  vec4 t = vMode.y > 0.5 ? vec4(1.0, 1.0, 1.0, texture(uAtlas, vUv).r) : texture(uTexture, vUv);
  float a = 1.0;
  if (vMode.x > 0.0) {
    vec2 q = abs(vLocal.xy) - (vLocal.zw - vec2(vMode.x));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vMode.x;
    a = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = vColor * t * vec4(1.0, 1.0, 1.0, a);
}
)";

}  // namespace engine::shaders
