#include "PictureWorker.h"
#if defined(__GLIBC__)
 #include <malloc.h>
#endif

JUCE_IMPLEMENT_SINGLETON (PictureWorker)

PictureWorker::PictureWorker()
{
   #if defined(__GLIBC__)
    // glibc serves a block like a freed one from the heap next time, and a worker thread's heap
    // never gives its free top back: each worker would keep the 60 MB of its last decode (the
    // picture and the PNG reader's rows) resident for good. Blocks this large are mapped on
    // their own instead and handed back the moment they are freed.
    mallopt (M_MMAP_THRESHOLD, 4 * 1024 * 1024);
   #endif
}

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

