// Loads arbitrary bytes the way a design file is loaded: written to a file, then read by the
// production manager without questions. A loaded production is also written out as JSON, which
// follows every reference it holds.
#include "model/JsonDump.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "platform/MessageBox.h"
#include "ufos/Pobject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Repair messages are answered silently.
class SilentBoxes : public platform::MessageBoxBackend {
public:
    platform::MbResult show(const std::string&, const std::string&, const platform::MessageBoxStyle&) override
    {
        return platform::MbResult::Ok;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentBoxes silent;
    platform::setMessageBoxBackend(&silent);
    static const std::string base = "/tmp/vemo-fuzz-load-" + std::to_string(::getpid());
    const std::string file = base + ".vmd";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    {
        model::ProductionManager manager;
        if (manager.load(base, ufos::kDesignSignature, false) && manager.production())
            (void)model::productionToJson(*manager.production()).dump();
    }
    std::remove(file.c_str());
    return 0;
}
