#pragma once

// Quarter-sine fade-in and quarter-cosine fade-out at the edges of a slice or cycle.
class EdgeRamp
{
public:
    float applyInOut (float x, int pos, int len) const noexcept;
    float applyOut (float x, int pos, int len) const noexcept;
    // The same fades in place over n consecutive samples, the first at pos; only the samples
    // inside a ramp are touched.
    void applyInOut (float* data, int n, int pos, int len) const noexcept;
    void applyOut (float* data, int n, int pos, int len) const noexcept;
    void setLength (double sampleRate, int milliseconds) noexcept;
    void setRampLength (double sampleRate, int samples) noexcept;

    int getRampLength() const noexcept { return rampLength; }

private:
    int rampLength = 0;
    double sampleRate = 44100.0;
};
