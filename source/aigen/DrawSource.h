#pragma once

// Where a generation takes its uniform numbers in [0, 1) from: keep-or-drop draws and value
// draws alike. Production draws from a seeded Mersenne Twister; tests script the sequence.
class DrawSource
{
public:
    virtual ~DrawSource() = default;
    virtual float next() = 0;
};
