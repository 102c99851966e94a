/*
 * Drops the device's reference to each one-shot playing when the device reports its end.
 */
#include "engine/SoundStopReceiver.h"

#include "platform/SoundInstance.h"  // the reference it releases

SoundStopReceiver::~SoundStopReceiver() = default;

void SoundStopReceiver::OnSoundStopped(platform::SoundInstance* sound,
                                       platform::SoundStopCause /*cause*/, void* /*userData*/) {
    sound->drop();
}
