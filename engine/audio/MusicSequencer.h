#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"

namespace pombel {

// Renders a track to one clip exactly one loop long. Notes whose release
// rings past the end are wrapped onto the start (as are echoes), so the clip
// loops without a seam: the sample after the last one is the first one.
// The mix is scaled so its loudest sample is the track's `peak`.
// How many samples ComposeTrack makes for the track (one loop), without
// making them.
size_t ComposedSampleCount(const MusicTrack& track, int sampleRate = AudioSampleRate);

AudioClip ComposeTrack(const MusicTrack& track, int sampleRate = AudioSampleRate);

} // namespace pombel
