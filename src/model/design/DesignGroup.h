// The group of actors the studio generates for one menu item (and other designed parts): a design
// actor that is described by its name.
#pragma once

#include "model/DesignActor.h"

#include <string>

namespace model {

class DesignGroup : public DesignActor {
public:
    // Made by class id: read fills it in.
    DesignGroup() = default;
    // Made by the studio: the whole canvas, named.
    explicit DesignGroup(const std::string& name);

    std::int16_t classId() const override { return 7115; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    std::string describe() const override { return name(); }
};

} // namespace model
