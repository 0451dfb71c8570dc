// Small stored classes for the object-stream tests.
#pragma once

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "ufos/Pobject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ufostest {

// A node that owns its children and refers to any node (itself included) through `link`.
class Node : public ufos::Pobject {
public:
    static constexpr std::int16_t kClassId = 9001;
    static inline int alive = 0;

    Node() { ++alive; }
    explicit Node(std::int32_t v) : value(v) { ++alive; }
    ~Node() override { --alive; }

    std::int16_t classId() const override { return kClassId; }
    void write(ufos::ObjOutputStream& out) const override
    {
        out.writeI32(value);
        out.writeString(name);
        out.writeObject(link);
        out.writeU16(static_cast<std::uint16_t>(children.size()));
        for (const auto& c : children)
            out.writeObject(c.get());
    }
    void read(ufos::ObjInputStream& in) override
    {
        value = in.readI32();
        name = in.readString();
        link = in.readObjectAs<Node>();
        std::uint16_t n = in.readU16();
        in.checkCount(n);
        for (std::uint16_t i = 0; i < n; ++i) {
            Node* child = in.readObjectAs<Node>();
            if (auto owned = in.take(child))
                children.push_back(std::move(owned));
        }
    }

    std::int32_t value = 0;
    std::string name;
    Node* link = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

// Another stored class, to check that a field of one class refuses an object of another.
class Other : public ufos::Pobject {
public:
    static constexpr std::int16_t kClassId = 9002;
    std::int16_t classId() const override { return kClassId; }
};

void registerTestClasses();

} // namespace ufostest
