/*
 * Enters each model class in the stream's class table under a fixed number, using registerClassOf.
 * For the classes whose classId() is shown, the numbers agree: TextActor 1102, TimedScript 1147,
 * ScriptGroup 1149 and ShapeActor 1157. The number an object reports and the number registered for
 * its class are therefore the same.
 */
#include "model/StreamClasses.h"

#include "model/Actor.h"
#include "model/ActorGroup.h"
#include "model/ColorActor.h"
#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/Layer.h"
#include "model/Legacy.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/SEventHandler.h"
#include "model/Scene.h"
#include "model/ScriptGroup.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/design/Banner.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/MenuItem.h"
#include "model/design/MenuItemDecoration.h"
#include "model/design/OldDesignBase.h"
#include "model/design/TextProperties.h"
#include "ufos/ClassRegistry.h"

namespace model {

void registerStreamClasses()
{
    using ufos::registerClassOf;
    // Each number must stay equal to what that class's classId() returns, and all numbers in this
    // table are distinct.
    registerClassOf<Actor>(1100);
    registerClassOf<TextActor>(1102);
    registerClassOf<Phaser>(1103);
    registerClassOf<ImageActor>(1107);
    registerClassOf<ImageCycler>(1108);
    registerClassOf<Path>(1109);
    registerClassOf<LinearPath>(1111);
    registerClassOf<RectangleActor>(1115);
    registerClassOf<EllipseActor>(1116);
    registerClassOf<UrlLinkAction>(1118);
    registerClassOf<Production>(1120);
    registerClassOf<Scene>(1121);
    registerClassOf<ColorActor>(1123);
    registerClassOf<SEventHandler>(1130);
    registerClassOf<InstantScript>(1132);
    registerClassOf<SEvent>(1134);
    registerClassOf<ActorGroup>(1135);
    registerClassOf<Layer>(1138);
    registerClassOf<MultiLineTextActor>(1140);
    registerClassOf<TimedScript>(1147);
    registerClassOf<ColorScript>(1148);
    registerClassOf<ScriptGroup>(1149);
    registerClassOf<ShapeActor>(1157);
    // Design-side classes take numbers from 7101 up, separate from the 1100 ... 1157 range of the
    // core model classes.
    registerClassOf<DesignActor>(7111);
    registerClassOf<DesignLayer>(7116);

    // Designs: menus, banners and their parts.
    registerClassOf<OldDesignBase>(7101);
    registerClassOf<Menu>(7102);
    registerClassOf<MenuItem>(7103);
    registerClassOf<TextProperties>(7104);
    registerClassOf<Banner>(7110);
    registerClassOf<DesignGroup>(7115);
    // The three menu item decorations take the consecutive numbers 7118 to 7120.
    registerClassOf<MiBulletDecoration>(7118);
    registerClassOf<MiFillDecoration>(7119);
    registerClassOf<MiBorderDecoration>(7120);
}

} // namespace model
