#pragma once

#include <cstdint>

namespace pombel {

// The engine clock. Scaled values follow timeScale; unscaled ones do not.
struct Time {
    float deltaTime = 0.0f;               // scaled duration of this frame
    float unscaledDeltaTime = 0.0f;       // real duration of this frame
    float timeScale = 1.0f;               // 0 stops scaled time
    float fixedDeltaTime = 0.02f;         // physics step, in scaled seconds
    float maximumDeltaTime = 1.0f / 3.0f; // cap on the scaled time one frame may catch up
    double time = 0.0;                    // scaled seconds since start
    double unscaledTime = 0.0;            // real seconds since start
    double fixedTime = 0.0;               // scaled time of the last physics step
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false; // true while physics-step callbacks run

    // Starts a frame that lasted `realSeconds`.
    void BeginFrame(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        if (deltaTime > maximumDeltaTime) deltaTime = maximumDeltaTime;
        time += deltaTime;
        unscaledTime += realSeconds;
        ++frameCount;
    }
};

} // namespace pombel
