/*
 * Draws the 3D scene, its depth, outlines, the UI, the sky and the final screen pass as vertex and
 * fragment pairs, tied together by matching `out` and `in` names. The scene, depth and outline
 * vertex stages each carry the same Skin() text, so a change to skinning has to be made in all of
 * them or shadows and outlines leave the mesh. The post and sky stages read no vertex attributes:
 * gl_VertexID 0, 1 and 2 give clip corners (-1,-1), (3,-1) and (-1,3), one triangle that covers
 * the screen. The sky lies at depth 1, so its depth test has to accept equality with a cleared
 * buffer.
 */
#pragma once

// The renderer's shader bodies (GLSL 3.30 core / GLSL ES 3.00 common subset; GlProgram adds the
// version line). Vertex inputs: 0 position, 1 normal, 2 uv, 3 colour, 4 bone indices, 5 bone weights
// (skinned meshes: up to four bones a vertex, 32 bones a mesh, within the uniform space GLES 3 promises).
namespace engine::shaders {

// The bone weights are summed as they come, not normalised, so they have to add up to 1: weights
// adding up to 0.5 would pull the vertex towards the model's origin. Bone indices arrive as floats
// and are truncated to int. With uSkinned at 0 the bone inputs are not used. vShadow stays
// undivided here, and the fragment stage divides by w.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform int uSkinned;
uniform mat4 uBones[32];
mat4 Skin() {
    if (uSkinned == 0) return mat4(1.0);
    return aWeights.x * uBones[int(aBones.x)] + aWeights.y * uBones[int(aBones.y)] +
           aWeights.z * uBones[int(aBones.z)] + aWeights.w * uBones[int(aBones.w)];
}
out vec4 vShadow;
void main() {
    mat4 skin = Skin();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vWorld = world.xyz;
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus sign in the dot product. Four shadow
// taps half a texel off centre are averaged, so three lit taps give 0.75; points outside the map
// count as lit. Back faces flip their normal so that both sides are lit. Emission is added after
// lighting but before fog, so distance hides glowing parts too. With a fog range of 40 to 140, a
// point 90 away is mixed half and half; the 1e-4 floor prevents a division by zero when both ends
// are equal. Alpha is left out of lighting and fog.
inline constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uShadow;
uniform sampler2D uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float ShadowLight() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float lit = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2) {
            float d = texture(uShadowMap, p.xy + vec2(float(x), float(y)) * 0.5 * uShadowTexel).r;
            lit += (p.z - bias > d) ? 0.0 : 1.0;
        }
    return lit * 0.25;
}

void main() {
    vec4 base = uColor * vColor;
    if (uUseTex == 1) base *= texture(uTex, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        if (uShadow == 1 && diffuse > 0.0) diffuse *= ShadowLight();
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        rgb = rgb * (ambient + uLightColor * diffuse);
    }
    rgb += uEmission;
    if (uFog == 1) {
        float d = distance(vWorld, uCamPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Positions go through the same bones and model matrix as in kSceneVertex, so the depth drawn here
// follows the animated shape.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform int uSkinned;
uniform mat4 uBones[32];
mat4 Skin() {
    if (uSkinned == 0) return mat4(1.0);
    return aWeights.x * uBones[int(aBones.x)] + aWeights.y * uBones[int(aBones.y)] +
           aWeights.z * uBones[int(aBones.z)] + aWeights.w * uBones[int(aBones.w)];
}
void main() { gl_Position = uViewProj * uModel * (Skin() * vec4(aPosition, 1.0)); }
)";

// The depth itself comes from the rasteriser; the white output is only a constant. No texture is
// read and nothing is discarded, so transparent texels fill depth like solid ones.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Outlines: the back faces pushed out along their normals by a width in pixels.
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform int uSkinned;
uniform mat4 uBones[32];
mat4 Skin() {
    if (uSkinned == 0) return mat4(1.0);
    return aWeights.x * uBones[int(aBones.x)] + aWeights.y * uBones[int(aBones.y)] +
           aWeights.z * uBones[int(aBones.z)] + aWeights.w * uBones[int(aBones.w)];
}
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

// The sky behind everything: a gradient by the view direction through each pixel.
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
