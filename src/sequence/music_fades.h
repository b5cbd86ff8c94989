// The two changes of the music's master volume the show sequence makes: the fade before each
// change of module and the full volume for the next one.
#pragma once

// Lowers the master volume to 0 one step every two ticks: 128 ticks from full volume. The kit's
// error code, 0 on success.
int fadeOutMusic();
// Full master volume (64) for the next module.
int restoreMusicVolume();
