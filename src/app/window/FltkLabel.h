// Text shown in a toolkit label exactly as it stands, where it stands.
#pragma once

#include <FL/Fl_Box.H>

#include <string>

namespace app {

// The toolkit reads "@" in a label as the start of a symbol; doubling it shows the character itself.
// `utf8` is the text to show; the result is what to hand to the label.
std::string literalLabel(const std::string& utf8);

// A box whose label starts at its left edge: the toolkit's own boxes keep a left- or right-aligned
// label 3 pixels from their edges, which would move text sized to its box off its place.
class TextLabel : public Fl_Box {
public:
    using Fl_Box::Fl_Box;

protected:
    void draw() override;
};

} // namespace app
