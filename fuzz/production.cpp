// Reads a whole production from bytes, as a design file's object stream holds it, and plays it.
#include "model/Production.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "model/Visitor.h"
#include "platform/MessageBox.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
// Message boxes are answered and forgotten.
class Silent : public platform::MessageBoxBackend {
public:
    platform::MbResult show(const std::string&, const std::string&, const platform::MessageBoxStyle&) override
    {
        return platform::MbResult::Ok;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Silent silent;
    // The backend is set again on every run, so prompts raised while loading or playing return Ok
    // at once instead of waiting for a user.
    platform::setMessageBoxBackend(&silent);
    // The model's stream classes are registered before any object is read from the stream.
    model::registerStreamClasses();
    // An input of at least four bytes whose third byte is 0xBE is read with the player signature;
    // every other input uses the design signature.
    const std::int32_t signature =
        size >= 4 && data[2] == 0xBE ? ufos::kPlayerSignature : ufos::kDesignSignature;
    auto input = std::make_unique<ufos::MemoryInputStream>(data, size);
    ufos::ObjInputStream in(std::move(input), signature);
    std::unique_ptr<model::Production> production;
    try {
        // take hands ownership of the object read to the caller; a UfosException ends the run as
        // an ordinary rejection.
        production = in.take(in.readObjectAs<model::Production>());
    } catch (const ufos::UfosException&) {
        return 0;
    }
    if (!production)
        return 0;
    // postLoad runs first; then each scene is reset, gets its start event and runs its scripts at
    // 0, 200 and so on up to 2000 ms, eleven steps in all.
    production->postLoad();
    for (const auto& scene : production->scenes()) {
        scene->resetForPlay();
        scene->startEvent(model::kEventSceneStart);
        for (int t = 0; t <= 2000; t += 200)
            scene->runScripts(t);
        model::LatestStartOfSceneActionFinder finder;
        scene->accept(finder);
    }
    // The production is written back with the same signature and the matching version, and the
    // written bytes are dropped.
    ufos::ObjOutputStream out(std::make_unique<ufos::MemoryOutputStream>(), signature,
                              signature == ufos::kPlayerSignature ? ufos::kPlayerVersion
                                                                  : ufos::kDesignVersion);
    out.writeObject(production.get());
    return 0;
}
