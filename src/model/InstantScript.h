// A script that performs one operation once at its start time: a scene link, a URL, new text, an
// image name, an image-cycler or sound command, a reset.
#pragma once

#include "model/Script.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

class MultiLineTextActor;
class Production;
class Scene;

enum Operation : std::uint8_t {
    oGotoN = 1,
    oGotoNext = 2,
    oGotoPrevious = 3,
    oRewind = 4,
    oGoBack = 5,
    oRunUntilStopped = 6, // only in old files' scene scripts: the scene runs until stopped
    oGotoUrl = 21,
    oGotoUrlFrame = 22,
    oSetTextSingle = 31,
    oSetTextMulti = 32,
    oSetFont = 33,
    oSetFontStyle = 34,
    oSetImage = 41,
    oSetPrefix = 51,
    oGotoFrame = 52,
    oSetCycling = 53,
    oOffsetFrame = 54,
    oSetAudio = 61,
    oPlayAudio = 62,
    oLoopAudio = 63,
    oReset = 101,
    oTrails = 102,
};

// The short name of an operation as script groups show it ("Set prefix", "Play audio").
std::string operationShortName(int operation);

class InstantScript : public Script {
public:
    InstantScript();
    explicit InstantScript(std::uint8_t operation);
    ~InstantScript() override;

    std::int16_t classId() const override { return 1132; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    bool refersTo(const Actor* actor, bool skipOwner) const override;
    // Checks a scene link's destination after loading; finds the scene of a trails script.
    void resolve() override;
    bool step(std::int32_t t) override;
    std::string describe() const override;
    int kind() const override { return operation_; }

    virtual void readOperands(ufos::ObjInputStream& in);
    virtual void writeOperands(ufos::ObjOutputStream& out) const;
    virtual void rebindScene();
    virtual std::uint8_t getStyleBits() const { return flag_; }
    virtual void setStyleBits(std::uint8_t bits) { flag_ = bits; }
    virtual std::int32_t getRewindMs() const;
    virtual void setRewindMs(std::int32_t ms);
    virtual int getSceneIndex() const;
    virtual void setSceneIndex(int index);
    virtual std::uint8_t operation() const { return operation_; }
    virtual void setOperation(std::uint8_t operation);
    virtual std::string getUrl() const;
    virtual void setUrl(const std::string& url);
    virtual std::string getUrlFrame() const;
    virtual void setUrlFrame(const std::string& frame);
    virtual std::string getText() const;
    virtual void setText(const std::string& text);
    virtual std::string getImageName() const { return text_; }
    virtual std::string getPrefix() const { return text_; }
    virtual void setOffset(std::uint8_t offset);
    virtual std::uint8_t getOffset() const;
    virtual void setFlag(std::uint8_t flag) { flag_ = flag; }
    virtual std::uint8_t getFlag() const { return flag_; }

    std::int16_t number() const { return number_; }
    void setNumber(std::int16_t n) { number_ = n; }
    Scene* scene() const { return scene_; }
    void setScene(Scene* scene) { scene_ = scene; }
    const std::string& text() const { return text_; }
    // The text operand of any operation (URL, text, image name, prefix or sound name).
    void setTextOperand(const std::string& text) { text_ = text; }
    const std::string& frame() const { return frame_; }
    // The new lines of a multi-line text operation (null for the other operations).
    MultiLineTextActor* textActor() const { return textActor_.get(); }
    void setTextActor(std::unique_ptr<MultiLineTextActor> actor);
    // The production whose scenes a scene link indexes: the owner's, else the current manager's.
    Production* production() const;

private:
    std::uint8_t flag_ = 0;
    std::int16_t number_ = 0;
    std::string text_;
    std::string frame_;
    std::uint8_t operation_ = oGotoN;
    Scene* scene_ = nullptr;
    std::unique_ptr<MultiLineTextActor> textActor_;
};

} // namespace model
