#pragma once

// The renderer's shader sources (GLSL 3.30 core / GLSL ES 3.00 common subset). GlProgram puts the
// version line, a program's variant defines and the shared blocks it names before each body. Vertex
// inputs: 0 position, 1 normal, 2 uv, 3 colour, 4 bone indices, 5 bone weights (skinned meshes: up to
// four bones a vertex, 32 bones a mesh, within the uniform space GLES 3 promises).
//
// Software rasterisers pay per pixel for every instruction and every varying of a fragment stage, so
// the scene shader lights and fogs per vertex and its fragment stage only mixes: the meshes are flat
// shaded (a face has one normal, so per-vertex light is the same light), and the distance to the
// camera is interpolated and turned into fog per pixel, which holds for faces small against their
// distance. Large faces (ground, road, sea) take the FOG_PIXEL variant, which measures each pixel's
// distance. Work a quality does not need is compiled out, not branched around: without SHADOWS the
// shadow lookup does not exist.
namespace engine::shaders {

// Scene program variants, combined as bits; each combination is its own program.
enum SceneVariant : unsigned {
    kSceneShadows = 1u,   // lit receivers look the sun's shadow map up per pixel (quality 2)
    kSceneTextured = 2u,  // the material has a main texture
    kSceneFogPixel = 4u,  // fog distance measured per pixel (large faces)
    kSceneVariants = 8u,
};

// GPU skinning: up to four bones a vertex; uSkinned 0 draws the mesh rigidly.
inline constexpr const char* kSkinBlock = R"(
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform int uSkinned;
uniform mat4 uBones[32];
mat4 Skin() {
    if (uSkinned == 0) return mat4(1.0);
    return aWeights.x * uBones[int(aBones.x)] + aWeights.y * uBones[int(aBones.y)] +
           aWeights.z * uBones[int(aBones.z)] + aWeights.w * uBones[int(aBones.w)];
}
)";

// The sun (a directional light) and the hemisphere ambient between ground and sky colours, for a
// unit normal on the side the viewer sees.
inline constexpr const char* kLightBlock = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
vec3 Ambient(vec3 n) { return mix(uGround, uSky, n.y * 0.5 + 0.5); }
vec3 Sun(vec3 n) { return uLightColor * max(dot(n, -uLightDir), 0.0); }
)";

// Linear fog from uFogRange.x (none) to uFogRange.y (all fog colour) by distance from the camera.
inline constexpr const char* kFogBlock = R"(
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
float FogFactor(float d) {
    if (uFog == 0) return 0.0;
    return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
}
)";

// The sun's visibility at this pixel from the shadow map, 0 shadowed .. 1 lit: one filtered comparison
// weighs the four texels around the point (the map compares and filters, so it is one lookup). The
// coordinates come in map space with the depth bias applied (uShadowMatrix includes both), and need no
// bounds test: the map's outermost texels are never drawn into, so a point beside the map samples
// "nothing there" and is lit, and a reference beyond the far side is clamped to it.
inline constexpr const char* kShadowBlock = R"(
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
float ShadowLight() { return texture(uShadowMap, vShadow); }
#endif
)";

// Needs kSkinBlock, kLightBlock, kFogBlock. uTwoSided: the geometry is drawn without culling, so the
// normal is turned to the side the camera sees (a flat face is seen from one side as a whole).
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform int uLit;
uniform int uTwoSided;
uniform vec3 uCamPos;
out vec4 vShade;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vSunShade;
out vec3 vShadow;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef FOG_PIXEL
out vec3 vWorld;
#else
out float vFogDistance;
#endif
void main() {
    mat4 skin = Skin();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vec4 base = uColor * aColor;
    vec3 light = vec3(1.0);
#ifdef SHADOWS
    vec3 sun = vec3(0.0);
#endif
    if (uLit == 1) {
        vec3 n = normalize(uNormalMatrix * (mat3(skin) * aNormal));
        if (uTwoSided == 1 && dot(n, uCamPos - world.xyz) < 0.0) n = -n;
#ifdef SHADOWS
        light = Ambient(n);
        sun = Sun(n);
#else
        light = Ambient(n) + Sun(n);
#endif
    }
    vShade = vec4(base.rgb * light, base.a);
#ifdef SHADOWS
    vSunShade = base.rgb * sun;
    // An orthographic map: no division.
    vShadow = (uShadowMatrix * world).xyz;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef FOG_PIXEL
    vWorld = world.xyz;
#else
    vFogDistance = distance(world.xyz, uCamPos);
#endif
    gl_Position = uViewProj * world;
}
)";

// Needs kFogBlock and kShadowBlock.
inline constexpr const char* kSceneFragment = R"(
in vec4 vShade;
#ifdef SHADOWS
in vec3 vSunShade;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG_PIXEL
in vec3 vWorld;
uniform vec3 uCamPos;
#else
in float vFogDistance;
#endif
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec3 rgb = vShade.rgb;
    float alpha = vShade.a;
#ifdef SHADOWS
    // Unconditional: a software rasteriser runs both sides of a branch its pixels disagree on anyway.
    rgb += vSunShade * ShadowLight();
#endif
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    rgb *= t.rgb;
    alpha *= t.a;
#endif
    rgb += uEmission;
#ifdef FOG_PIXEL
    float fog = FogFactor(distance(vWorld, uCamPos));
#else
    float fog = FogFactor(vFogDistance);
#endif
    fragColor = vec4(mix(rgb, uFogColor, fog), alpha);
}
)";

// Unlit, textured billboards (particles), drawn in world space: the colour, emission and fog are
// folded per vertex into a factor and a term, so a pixel costs one texture lookup and one multiply-add
// (the same result as the scene shader's: mix(c·t + e, fog, f) = (1 − f)c·t + (1 − f)e + f·fog).
// Needs kFogBlock.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCamPos;
out vec4 vFactor;
out vec3 vTerm;
out vec2 vUv;
void main() {
    vec4 base = uColor * aColor;
    float fog = FogFactor(distance(aPosition, uCamPos));
    vFactor = vec4(base.rgb * (1.0 - fog), base.a);
    vTerm = uEmission * (1.0 - fog) + uFogColor * fog;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBillboardFragment = R"(
in vec4 vFactor;
in vec3 vTerm;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vec4(vFactor.rgb * t.rgb + vTerm, vFactor.a * t.a);
}
)";

// Needs kSkinBlock.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * (Skin() * vec4(aPosition, 1.0)); }
)";

// The sun's depth pass writes depth only: no colour output, so a software rasteriser runs nothing per
// pixel but the depth test.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Outlines: the back faces pushed out along their normals by a width in pixels. Needs kSkinBlock.
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    mat4 m = uViewProj * uModel * Skin();
    vec4 clip = m * vec4(aPosition, 1.0);
    vec4 tip = m * vec4(aPosition + aNormal * 0.01, 1.0);
    vec2 dir = tip.xy / tip.w - clip.xy / clip.w;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

// One flat colour, without light or fog.
inline constexpr const char* kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The incoming z is replaced by 0, so depth cannot order the UI: what is drawn later lies on top.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition.xy, 0.0, 1.0);
}
)";

// There is no untextured branch: a batch without a texture needs a white one bound for its vertex
// colours to show unchanged.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// The 3D view onto the screen with the frame's screen effects.
inline constexpr const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The order matters: exposure and filter, saturation, contrast around 0.5, vignette, then the
// clamp. Contrast 1.2 turns 0.75 into 0.8, and values may leave 0..1 until the last line. With a
// centred vignette r is 1 in the corners; uVignette 0.3 and uVignetteSmooth 0.2 start the
// darkening at 0.5 and complete it at 0.9, at strength 0.6. uVignetteSmooth has to be above 0
// while the vignette is on, because smoothstep is undefined for equal edges.
inline constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec3 uFilter;
uniform float uExposure;
uniform float uSaturation;
uniform float uContrast;
uniform float uVignette;
uniform float uVignetteSmooth;
uniform vec2 uVignetteCenter;
uniform vec3 uVignetteColor;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    c *= uExposure * uFilter;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    if (uVignette > 0.0) {
        vec2 d = (vUv - uVignetteCenter) * vec2(uAspect, 1.0);
        float r = length(d) / length(vec2(uAspect, 1.0) * 0.5);
        float edge = smoothstep(1.0 - uVignette - uVignetteSmooth, 1.0 - uVignette + uVignetteSmooth, r);
        c = mix(c, uVignetteColor, edge * clamp(uVignette * 2.0, 0.0, 1.0));
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The sky where nothing else was drawn: a gradient by the view direction through each pixel, at the
// far plane, drawn after the opaque pass with the depth test so that covered pixels cost nothing.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The factor 2.5 completes the blend at a height of 0.4, about 24 degrees up; 0.2 gives the
// halfway colour. Below the horizon the clamp keeps the horizon colour.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float up = normalize(vDir).y;
    fragColor = vec4(mix(uHorizon, uZenith, clamp(up * 2.5, 0.0, 1.0)), 1.0);
}
)";

}  // namespace engine::shaders
