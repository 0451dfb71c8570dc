/*
 * Tests ObjInputStream and ObjOutputStream on graphs of the Node test class. A stream starts with
 * a header of signature, version and reserved word. Each object is then a tag: 0 is null, 1 is a
 * new object followed by its class id and fields, and 2 is a back-reference by index into the
 * table of objects met so far. The reader owns every object it creates until a field claims it
 * with take(); whatever is never taken is handed out by takeUnowned() or destroyed with the
 * stream.
 */
#include <gtest/gtest.h>

#include "TestObjects.h"

#include "platform/MessageBox.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "ufos/Trace.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using ufostest::Node;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kSig = ufos::kDesignSignature;

class ObjectStream : public ::testing::Test {
protected:
    // Registers Node and Other before each test, so the reader can create objects from class ids
    // 9001 and 9002.
    void SetUp() override { ufostest::registerTestClasses(); }

    static Bytes writeGraph(const Node& root)
    {
        auto memory = std::make_unique<ufos::MemoryOutputStream>();
        // The output stream takes ownership of the memory stream, so a raw pointer is kept to
        // fetch the bytes while out is still alive.
        auto* raw = memory.get();
        ufos::ObjOutputStream out(std::move(memory), kSig, 81);
        out.writeObject(&root);
        return raw->bytes();
    }

    static std::unique_ptr<ufos::ObjInputStream> reader(Bytes bytes, std::int32_t expected = kSig)
    {
        return std::make_unique<ufos::ObjInputStream>(
            std::make_unique<ufos::MemoryInputStream>(std::move(bytes)), expected);
    }

    // The header a writer puts first, then the given body.
    static Bytes withHeader(const Bytes& body)
    {
        // These ten bytes equal what writeGraph puts first with kSig and version 81, as the header
        // test checks, so the bodies of the other tests can be built by hand.
        Bytes b{0xCA, 0xFE, 0xDE, 0x51, 0x00, 0x51, 0, 0, 0, 0};
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
};

TEST_F(ObjectStream, HeaderIsSignatureVersionAndReservedWord)
{
    Node n(5);
    Bytes bytes = writeGraph(n);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10),
              (Bytes{0xCA, 0xFE, 0xDE, 0x51, 0x00, 0x51, 0, 0, 0, 0}));

    auto in = reader(bytes);
    EXPECT_TRUE(in->isValid());
    EXPECT_EQ(in->version(), 81);
    EXPECT_EQ(in->signature(), kSig);
    EXPECT_FALSE(in->isPlayer());

    // A foreign signature still yields the version; the stream is not valid.
    auto other = reader(bytes, ufos::kPlayerSignature);
    EXPECT_FALSE(other->isValid());
    EXPECT_EQ(other->version(), 81);

    // A header cut short is not valid.
    EXPECT_FALSE(reader(Bytes{0xCA, 0xFE, 0xDE})->isValid());
}

TEST_F(ObjectStream, SecondMeetingIsABackReferenceByIndex)
{
    Node root(1);
    // The root takes index 0 when it is first written, before its fields, which is why its own
    // link can already be a back-reference to 0.
    root.link = &root; // itself: index 0
    root.children.push_back(std::make_unique<Node>(2));
    root.children[0]->link = &root; // back to the root

    Bytes bytes = writeGraph(root);
    Bytes body(bytes.begin() + 10, bytes.end());
    // clang-format off
    const Bytes expected = {
        1, 0x23, 0x29,        // tag 1, class 9001
        0, 0, 0, 1,           // value 1
        0,                    // empty name
        2, 0, 0, 0, 0,        // link: tag 2, index 0
        0, 1,                 // one child
        1, 0x23, 0x29,        // the child, new
        0, 0, 0, 2, 0,        // value 2, empty name
        2, 0, 0, 0, 0,        // link back to the root
        0, 0,                 // no children
    };
    // clang-format on
    EXPECT_EQ(body, expected);
}

TEST_F(ObjectStream, GraphWithSharedAndSelfReferencesRoundTripsThroughAFile)
{
    Node root(10);
    root.name = std::string(200, 'n');
    root.link = &root;
    for (int i = 0; i < 3; ++i)
        root.children.push_back(std::make_unique<Node>(100 + i));
    // Written in field order, the root is 0 and child 0 is 1. Child 2 is first met as child 0's
    // link and is written in full there as 2, with its grandchild as 3. Child 1 is 4, and child 2
    // in the root's list is only a back-reference to 2, which makes the five table entries checked
    // below.
    root.children[0]->link = root.children[2].get(); // forward reference to a sibling
    root.children[1]->link = root.children[1].get(); // itself
    root.children[2]->link = &root;
    root.children[2]->children.push_back(std::make_unique<Node>(7));
    root.children[2]->children[0]->link = root.children[0].get();

    const auto dir = std::filesystem::path(::testing::TempDir()) / "ufos_roundtrip";
    std::filesystem::create_directories(dir);
    const auto file = (dir / "graph.bin").string();
    {
        ufos::ObjOutputStream out(std::make_unique<ufos::FileOutputStream>(file), kSig, 81);
        ASSERT_TRUE(out.good());
        out.writeObject(&root);
        out.writeI32(0);
        EXPECT_TRUE(out.good());
    }

    ufos::ObjInputStream in(std::make_unique<ufos::FileInputStream>(file), kSig);
    ASSERT_TRUE(in.isValid());
    // Child 2 is first read as a link, which takes nothing, and is taken later through the root's
    // children, so every object ends up owned and takeUnowned() is empty.
    auto back = in.take(in.readObjectAs<Node>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, 10);
    EXPECT_EQ(back->name, root.name);
    EXPECT_EQ(back->link, back.get());
    ASSERT_EQ(back->children.size(), 3u);
    EXPECT_EQ(back->children[0]->link, back->children[2].get());
    EXPECT_EQ(back->children[1]->link, back->children[1].get());
    EXPECT_EQ(back->children[2]->link, back.get());
    ASSERT_EQ(back->children[2]->children.size(), 1u);
    EXPECT_EQ(back->children[2]->children[0]->value, 7);
    EXPECT_EQ(back->children[2]->children[0]->link, back->children[0].get());
    EXPECT_EQ(in.table().count(), 5);
    EXPECT_TRUE(in.takeUnowned().empty());
}

TEST_F(ObjectStream, BrokenReferencesAndTagsThrow)
{
    struct Case {
        const char* what;
        Bytes body;
        const char* message;
    };
    // In the first case one object has been read, so index 1 equals the table size. A tag is
    // reported as a signed byte, so 0xFF shows as -1. checkCount refuses a count of 0xFFFF against
    // the bytes left. The last case puts class 9002, an Other, into Node's link field.
    const Case cases[] = {
        {"index equal to the objects read",
         {1, 0x23, 0x29, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1},
         "Null reference in table"},
        {"negative index", {2, 0xFF, 0xFF, 0xFF, 0xFF}, "Null reference in table"},
        {"index into an empty table", {2, 0, 0, 0, 0}, "Null reference in table"},
        {"tag 0xFF", {0xFF}, "Bad Ref while reading database file: -1."},
        {"tag 3", {3}, "Bad Ref while reading database file: 3."},
        {"object cut short", {1, 0x23, 0x29, 0, 0}, "Unexpected end of file"},
        {"child count beyond the input",
         {1, 0x23, 0x29, 0, 0, 0, 1, 0, 0, 0xFF, 0xFF},
         "Corrupted count in file"},
        {"wrong class in a field",
         {1, 0x23, 0x29, 0, 0, 0, 1, 0, 1, 0x23, 0x2A, 0, 0},
         "Unexpected object in file"},
    };
    for (const auto& c : cases) {
        auto in = reader(withHeader(c.body));
        ASSERT_TRUE(in->isValid()) << c.what;
        try {
            in->readObject();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const ufos::UfosException& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

TEST_F(ObjectStream, UnknownClassIdIsANoticeOfTheStreamAndThrows)
{
    // Recording boxes stand in for the real ones within this scope, so the test can see that the
    // stream shows nothing and only records a notice.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    auto in = reader(withHeader({1, 0xFF, 0x38})); // class id -200
    try {
        in->readObject();
        ADD_FAILURE() << "no exception";
    } catch (const ufos::UfosException& e) {
        EXPECT_EQ(e.message(), "Unknown class type: -200");
    }
    // The stream shows nothing: whoever asked for the read tells its notices.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(in->notices(), (std::vector<platform::Notice>{
                                 {"Unknown class type: -200", "UFOS data error", platform::MbIcon::None}}));
}

TEST_F(ObjectStream, ObjectsOfAFailedReadAreDestroyedWithTheStream)
{
    Node root(1);
    for (int i = 0; i < 4; ++i)
        root.children.push_back(std::make_unique<Node>(i));
    Bytes bytes = writeGraph(root);
    const int before = Node::alive;
    // Every cut of the file either reads completely or throws; nothing is left behind.
    for (size_t cut = 10; cut < bytes.size(); ++cut) {
        auto in = reader(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_THROW(in->readObject(), ufos::UfosException) << "cut at " << cut;
        in.reset();
        EXPECT_EQ(Node::alive, before) << "cut at " << cut;
    }
}

TEST_F(ObjectStream, ObjectsNoFieldTookAreHandedOverOrDestroyed)
{
    Node root(1);
    root.children.push_back(std::make_unique<Node>(2));
    Bytes bytes = writeGraph(root);
    const int before = Node::alive;
    {
        auto in = reader(bytes);
        Node* read = in->readObjectAs<Node>();
        ASSERT_NE(read, nullptr);
        // Two Nodes exist now: the root's read took the child into its children, while the root
        // itself stays owned by the stream until takeUnowned() hands it out.
        EXPECT_EQ(Node::alive, before + 2);
        auto left = in->takeUnowned(); // the root was never taken
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].get(), read);
    }
    EXPECT_EQ(Node::alive, before);
}

// add returns the next index, and capacity grows by 3000 only when the 3001st entry arrives. find
// compares pointers and answers -1 for an object never added, and get answers null outside the
// entries.
TEST(RefMgr, GrowsInStepsOf3000AndFindsByIdentity)
{
    ufos::RefMgr table;
    std::vector<std::unique_ptr<ufostest::Other>> objects;
    for (int i = 0; i < 3001; ++i)
        objects.push_back(std::make_unique<ufostest::Other>());
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(table.add(objects[static_cast<size_t>(i)].get()), i);
    EXPECT_EQ(table.capacity(), 3000);
    EXPECT_EQ(table.add(objects[3000].get()), 3000);
    EXPECT_EQ(table.capacity(), 6000);
    EXPECT_EQ(table.find(objects[1234].get()), 1234);
    ufostest::Other stranger;
    EXPECT_EQ(table.find(&stranger), -1);
    EXPECT_EQ(table.get(3000), objects[3000].get());
    EXPECT_EQ(table.get(3001), nullptr);
    EXPECT_EQ(table.get(-1), nullptr);
}

TEST_F(ObjectStream, TraceFilesFollowTheNestingWhenSwitchedOn)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "ufos_trace";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    // The trace goes to ufoswrite.txt and ufosread.txt in the current directory, so the test runs
    // in a fresh temporary directory and switches back before checking.
    std::filesystem::current_path(dir);

    Node root(1);
    root.children.push_back(std::make_unique<Node>(2));
    ufos::trace::setEnabled(true);
    Bytes bytes = writeGraph(root);
    {
        auto in = reader(bytes);
        auto back = in->take(in->readObjectAs<Node>());
    }
    ufos::trace::setEnabled(false);

    auto lines = [](const char* name) {
        std::ifstream f(name);
        std::vector<std::string> all;
        for (std::string l; std::getline(f, l);)
            all.push_back(l);
        return all;
    };
    const auto written = lines("ufoswrite.txt");
    const auto read = lines("ufosread.txt");
    std::filesystem::current_path(old);

    // clang-format off
    const std::vector<std::string> expectedWrite = {
        ">Writing object 9001 Class: Node", "  Writing null object", "  >Writing object 9001 Class: Node",
        "    Writing null object", "  <Object written 9001 Class: Node", "<Object written 9001 Class: Node"};
    // clang-format on
    EXPECT_EQ(written, expectedWrite);
    // clang-format off
    const std::vector<std::string> expectedRead = {">Reading: 9001", "  Class:  Node", "  Read NULL.",
                                                   "  >Reading: 9001", "    Class:  Node", "    Read NULL.",
                                                   "  <Read: 9001", "<Read: 9001"};
    // clang-format on
    EXPECT_EQ(read, expectedRead);
}

TEST_F(ObjectStream, TraceIsOffByDefaultAndThenMakesNoLines)
{
    EXPECT_FALSE(ufos::trace::enabled());
    int made = 0;
    // With the trace off, readLine and writeLine must not even call the function that builds the
    // text, so made stays 0.
    auto text = [&made] {
        ++made;
        return std::string("unused");
    };
    ufos::trace::readLine(text);
    ufos::trace::writeLine(text);
    EXPECT_EQ(made, 0);
}

} // namespace

namespace {

// take() refuses the root while it is still being read, both in its own child list and in its
// child's. The root therefore keeps one child with no children, and leaving the scope destroys
// every Node the file created.
TEST_F(ObjectStream, AnEnclosingObjectMetAgainIsNeverOwnedByItsOwnChild)
{
    // A hostile file: the root lists itself among its own children (tag 2, index 0) and a child
    // lists the root too. Taking either would make a cycle of ownership.
    // clang-format off
    const Bytes body = {
        1, 0x23, 0x29, 0, 0, 0, 1, 0, 0, // root: value 1, no name, no link
        0, 2,                            // two children
        2, 0, 0, 0, 0,                   // the root itself
        1, 0x23, 0x29, 0, 0, 0, 2, 0, 0, // a child, value 2
        0, 1, 2, 0, 0, 0, 0,             // whose only child is the root again
    };
    // clang-format on
    const int before = Node::alive;
    {
        auto in = reader(withHeader(body));
        auto root = in->take(in->readObjectAs<Node>());
        ASSERT_TRUE(root);
        ASSERT_EQ(root->children.size(), 1u);
        EXPECT_EQ(root->children[0]->value, 2);
        EXPECT_TRUE(root->children[0]->children.empty());
    }
    EXPECT_EQ(Node::alive, before);
}

} // namespace
