#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SfxRecipe.h"

namespace pombel {

// Renders a recipe to a mono clip of round(recipe.Length() * sampleRate)
// samples, every sample in [-1, 1]. The seed drives the noise; the same
// recipe and seed always give the same samples.
// How many samples Synthesize makes for the recipe, without making them.
size_t SynthesizedSampleCount(const SfxRecipe& recipe, int sampleRate = AudioSampleRate);

AudioClip Synthesize(const SfxRecipe& recipe, uint64_t seed, std::string name = {},
                     int sampleRate = AudioSampleRate);

} // namespace pombel
