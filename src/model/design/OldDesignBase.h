// A class of old design files that holds nothing: it is read and written as nothing, so that those
// files still load.
#pragma once

#include "ufos/Pobject.h"

namespace model {

class OldDesignBase : public ufos::Pobject {
public:
    std::int16_t classId() const override { return 7101; }
};

} // namespace model
