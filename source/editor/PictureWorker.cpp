#include "PictureWorker.h"

JUCE_IMPLEMENT_SINGLETON (PictureWorker)

// The pictures the tasks make are MappedImageType images, whose big pixel buffers are handed back
// to the system as they are freed, so the threads keep nothing of a decode once it is done.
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

