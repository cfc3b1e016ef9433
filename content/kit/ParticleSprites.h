#pragma once

#include "content/kit/Image.h"

namespace kit {

// The soft pictures effects draw their particles with. Each is white or near white where the
// particle's own colour should show (the particle colour multiplies the picture), with a lighter
// upper-left and a darker lower-right tone so a puff reads as a ball of smoke, and a soft edge that
// fades to nothing so no particle shows a square or a hard disc.
namespace particles {

// A smoke or dust puff: three overlapping lobes, soft all round.
Image Puff(int size = 64);
// A spark: a bright core stretched into a short streak along x, glowing out.
Image Spark(int size = 64);
// A piece of debris: an irregular chunk with a lit face and a shadow face, crisp edged.
Image Debris(int size = 64);
// A muzzle or explosion flash: a hot white core, a star of short rays, a soft glow.
Image Flash(int size = 128);
// A gold coin seen at an angle (tinted by a white particle colour it shows its own gold).
Image Coin(int size = 64);

}  // namespace particles

}  // namespace kit
