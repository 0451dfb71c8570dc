#include "model/design/TextProperties.h"

#include "model/JavaFont.h"
#include "model/TextActor.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

TextProperties::TextProperties() : font_(TextActor::defaultFont()) {}

TextProperties::TextProperties(platform::ColorRef colour, platform::ColorRef highlight,
                               const platform::LogFont& font, bool boldHighlight)
    : colour_(colour), highlightColour_(highlight), font_(font), boldHighlight_(boldHighlight)
{
}

void TextProperties::write(ufos::ObjOutputStream& out) const
{
    out.writeU32(platform::resolveColor(colour_));
    out.writeU32(platform::resolveColor(highlightColour_));
    JavaFont::write(out, font_);
    out.writeBool(boldHighlight_);
}

void TextProperties::read(ufos::ObjInputStream& in)
{
    colour_ = in.readU32();
    highlightColour_ = in.readU32();
    JavaFont::read(in, font_);
    boldHighlight_ = in.readBool();
}

} // namespace model
