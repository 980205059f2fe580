// Sound set-up shared by the module and sample targets: the binding started on SDL's dummy
// audio driver with the callback paused, so that the targets mix by hand, deterministically.
#pragma once
#include <mikmod.h>

#include <vector>

namespace fuzz {
void startSound();
// Mixes `bytes` of output through the library's software mixer, as the audio callback would.
void mix(size_t bytes);
}  // namespace fuzz
