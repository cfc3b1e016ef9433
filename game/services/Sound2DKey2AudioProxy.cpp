/*
 * Copies a key's sound-table row into the clip data that SampleSound2D plays; without a row the
 * path stays empty, which SoundManager::LoadClip rejects.
 */
#include "game/services/Sound2DKey2AudioProxy.h"

#include "game/data/SoundTemplate.h"

namespace game {

SampleSound2D::Key2Audio Sound2DKey2AudioProxy::OnKey2Audio(const std::string& key) {
    SampleSound2D::Key2Audio audio;
    if (const auto row = SoundTemplate::Tem(key)) {
        audio.clipResName = row->ClipPath;
        audio.isLoop = row->IsLoop;
        audio.delay = row->Delay;
        audio.volume = row->volume;
    }
    return audio;
}

}  // namespace game
