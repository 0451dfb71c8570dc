#include "app/export/SingleExport.h"

#include "app/export/CommandLineBoxes.h"
#include "app/export/LoadFailure.h"
#include "platform/MessageBox.h"
#include "platform/Printable.h"
#include "swf/SwfProductionManager.h"

#include <exception>
#include <filesystem>
#include <new>

namespace app {

namespace {

// Notes whether an allocation failed while it lives (whoever caught the std::bad_alloc and however
// the failure was worded on its way up).
class AllocationWatch {
public:
    AllocationWatch() : previous_(std::set_new_handler(&AllocationWatch::onFailure)) { failed_ = false; }
    ~AllocationWatch() { std::set_new_handler(previous_); }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool failed() { return failed_; }

private:
    static void onFailure()
    {
        failed_ = true;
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
    std::error_code error;
    // Loading makes the design's folder the current one: the design's own path is taken first.
    const std::string design = std::filesystem::absolute(source, error).string();
    {
        swf::SwfProductionManager manager;
        CommandLineBoxes boxes(manager, source);
        platform::ScopedMessageBoxBackend scope(boxes);
        try {
            result.report = exportRun(manager, source, destination,
                                      [&boxes](bool loaded) { boxes.loadFinished(loaded); });
            if (!result.report.written)
                result.failure =
                    "cannot export " + platform::quoted(source) + ": " + loadFailureText(manager, design);
        } catch (const std::exception& e) {
            result.report.written = false;
            result.failure = "cannot export " + platform::quoted(source) + ": " + e.what();
        }
    }
    result.outOfMemory = AllocationWatch::failed();
    return result;
}

} // namespace app
