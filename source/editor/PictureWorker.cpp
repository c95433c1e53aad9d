#include "PictureWorker.h"

JUCE_IMPLEMENT_SINGLETON (PictureWorker)

PictureWorker::PictureWorker() = default;

PictureWorker::~PictureWorker()
{
    // The tasks still queued are dropped; the ones running finish (each within one picture).
    pool.removeAllJobs (false, -1);
    clearSingletonInstance();
}

void PictureWorker::post (std::function<void()> task)
{
    getInstance()->pool.addJob (std::move (task));
}
