/*
 * Exports one design with a manager of its own and turns any exception or load failure into one
 * "cannot export" sentence. An AllocationWatch stays in force for the whole export. It records
 * whether any allocation failed, even when the bad_alloc was caught and reworded deeper down.
 */
#include "app/export/SingleExport.h"

#include "app/export/LoadFailure.h"
#include "platform/Printable.h"
#include "swf/SwfProductionManager.h"

#include <exception>
#include <new>

namespace app {

namespace {

// Notes whether an allocation failed while it lives (whoever caught the std::bad_alloc and however
// the failure was worded on its way up).
class AllocationWatch {
public:
    // failed_ is static and reset here, so only failures after the latest watch began count; the
    // destructor restores the previous handler.
    AllocationWatch() : previous_(std::set_new_handler(&AllocationWatch::onFailure)) { failed_ = false; }
    ~AllocationWatch() { std::set_new_handler(previous_); }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool failed() { return failed_; }

private:
    static void onFailure()
    {
        failed_ = true;
        // Throwing from the new handler makes the failed allocation throw bad_alloc as usual,
        // after the flag is set.
        throw std::bad_alloc();
    }

    std::new_handler previous_;
    static inline bool failed_ = false;
};

} // namespace

SingleExport exportDesign(const std::string& source, const std::string& destination)
{
    SingleExport result;
    AllocationWatch allocations;
    {
        swf::SwfProductionManager manager;
        try {
            result.report =
                exportRun(manager, source, destination, [&source](const model::LoadResult& loaded) {
                    if (loaded)
                        reportLoaded(*loaded, source);
                });
            if (result.report.loadFailure)
                result.failure = "cannot export " + platform::quoted(source) + ": " +
                                 loadFailureText(*result.report.loadFailure);
        } catch (const std::exception& e) {
            // An exception can come after part of the report was filled in, so written is forced
            // false to match the failure.
            result.report.written = false;
            result.failure = "cannot export " + platform::quoted(source) + ": " + e.what();
        }
    }
    result.outOfMemory = AllocationWatch::failed();
    return result;
}

} // namespace app
