#pragma once

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>
#include "aigen/DrawSource.h"

// Hands out a fixed list of draws and counts them; running out is a test failure (it throws,
// which the popup must also survive). Optionally waits for a release before the first draw,
// to hold a generation while a test acts.
class ScriptedDraws final : public DrawSource
{
public:
    explicit ScriptedDraws (std::vector<float> values, std::atomic<bool>* releaseFlag = nullptr)
        : draws (std::move (values)), release (releaseFlag)
    {
    }

    float next() override
    {
        while (release != nullptr && ! release->load())
            std::this_thread::yield();
        if (used >= draws.size())
            throw std::runtime_error ("ran out of scripted draws");
        return draws[used++];
    }

    size_t used = 0;

private:
    std::vector<float> draws;
    std::atomic<bool>* release;
};
