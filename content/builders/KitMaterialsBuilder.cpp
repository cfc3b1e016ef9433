// The art kit's shared materials (content/kit/Materials.h names them) and the pictures they draw with.

#include <string>

#include "content/builders/BuilderRegistry.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "content/kit/ParticleSprites.h"
#include "content/kit/Textures.h"
#include "engine/fx/Material.h"

namespace {

// Fills a fresh material from the shader name, colour and texture name; a caller that leaves the
// texture out passes an empty name on to SetMainTexture. Float properties are not set here, so a
// material that needs one is held in a local and finished before it is written.
engine::Material Make(std::string_view shader, const glm::vec4& colour, std::string texture = {}) {
    engine::Material m{std::string(shader)};
    m.SetColor(colour);
    m.SetMainTexture(std::move(texture));
    return m;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(KitMaterials) {
    namespace km = kit::materials;
    namespace kp = kit::palette;
    const glm::vec4 white(1.0f);
    ctx.WriteMaterial(std::string(km::kVertexLit), Make(km::kShaderLit, white));
    ctx.WriteMaterial(std::string(km::kVertexUnlit), Make(km::kShaderUnlit, white));
    ctx.WriteMaterial(std::string(km::kCity),
                      Make(km::kShaderLit, white, std::string(kit::textures::kCityAtlas)));
    ctx.WriteMaterial(std::string(km::kWater),
                      Make(km::kShaderLit, white, std::string(kit::textures::kWater)));
    engine::Material glow = Make(km::kShaderUnlit, kp::character::kGlow.rgba());
    glow.SetFloat("_Opacity", 1.0f);
    ctx.WriteMaterial(std::string(km::kGlow), glow);
    ctx.WriteMaterial(std::string(km::kGold), Make(km::kShaderLit, kp::character::kGold.rgba()));
    // The death material multiplies the body's own vertex colours (the giants' skins, about half
    // bright): three times the palette's death black brings a dead body's shadow side to that black,
    // #1A1A1A, and its sunlit side one tone lighter, so the pieces read as shaded, charred shapes
    // instead of flat black cut-outs.
    ctx.WriteMaterial(std::string(km::kDeath), Make(km::kShaderLit, kp::character::kDeath.Scaled(3.0f).rgba()));
    engine::Material seeThrough = Make(km::kShaderTransparent, white);
    seeThrough.SetFloat("_Opacity", 0.35f);
    ctx.WriteMaterial(std::string(km::kSeeThrough), seeThrough);
    ctx.WriteMaterial(std::string(km::kSky),
                      Make(km::kShaderUnlit, white, std::string(kit::textures::kSkyCity)));
    kit::WriteKitTextures(ctx);

    struct Fx {
        std::string_view material, shader;
        const char* texture;
        kit::Image picture;
    };
    const Fx effects[] = {
        {km::kFxPuff, km::kShaderParticle, "Effect/Textures/fx_puff", kit::particles::Puff(64)},
        {km::kFxSpark, km::kShaderParticleAdd, "Effect/Textures/fx_spark", kit::particles::Spark(64)},
        {km::kFxDebris, km::kShaderParticle, "Effect/Textures/fx_debris", kit::particles::Debris(64)},
        {km::kFxFlash, km::kShaderParticleAdd, "Effect/Textures/fx_flash", kit::particles::Flash(128)},
        {km::kFxCoin, km::kShaderParticle, "Effect/Textures/fx_coin", kit::particles::Coin(64)},
    };
    for (const Fx& fx : effects) {
        ctx.WritePng(fx.texture, fx.picture);
        ctx.WriteMaterial(std::string(fx.material), Make(fx.shader, white, fx.texture));
    }
}
