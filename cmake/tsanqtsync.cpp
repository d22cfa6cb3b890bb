// Linked into every program and library of the thread-checked build (cmake/Veltranix.cmake):
// tells the checker of the two hand-overs inside Qt that our code relies on and that it cannot
// see, because Qt is not built with it.
//
// A QtConcurrent task is built by the thread that starts it, which then calls reportStarted()
// on it and puts it into the thread pool's queue; a pooled thread takes it from there under the
// pool's QMutex, and the task's first call there is isCanceled(), before it reads its own
// fields (the stored function with its captures, object and arguments) and before the pool
// deletes it. Both calls go from code that Qt's headers compile into our binaries into
// libQt5Core, so the definitions below come first: a release on the task before it enters the
// queue, an acquire on it on the thread that runs it.
//
// A future's result is stored (reportResult(), inline in our code) and announced with
// reportResultsReady() under the future's QMutex; whoever reads it (QFuture::result(), also
// through a watcher) first waits with waitForResult() under the same QMutex. A release on the
// result store that every copy of the future shares when the results are announced, an acquire
// on it once the wait is over: what the task did before it reported its result is then ordered
// before what the reader does after reading it. Everything else stays as the checker sees it.

#include <QFutureInterfaceBase>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

template<typename Function>
Function qtCoreFunction(const char *mangledName)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangledName));
}

} // namespace

void QFutureInterfaceBase::reportStarted()
{
    static const auto qtReportStarted = qtCoreFunction<void (*)(QFutureInterfaceBase *)>(
        "_ZN20QFutureInterfaceBase13reportStartedEv");
    __tsan_release(this);
    qtReportStarted(this);
}

bool QFutureInterfaceBase::isCanceled() const
{
    static const auto qtIsCanceled = qtCoreFunction<bool (*)(const QFutureInterfaceBase *)>(
        "_ZNK20QFutureInterfaceBase10isCanceledEv");
    __tsan_acquire(const_cast<QFutureInterfaceBase *>(this));
    return qtIsCanceled(this);
}

void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    static const auto qtReportResultsReady = qtCoreFunction<void (*)(
        QFutureInterfaceBase *, int, int)>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(&resultStoreBase());
    qtReportResultsReady(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    static const auto qtWaitForResult = qtCoreFunction<void (*)(QFutureInterfaceBase *, int)>(
        "_ZN20QFutureInterfaceBase13waitForResultEi");
    qtWaitForResult(this, resultIndex);
    __tsan_acquire(&resultStoreBase());
}
