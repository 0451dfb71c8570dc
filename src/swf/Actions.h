// Small helpers that append action records to a frame's action list or a button condition.
#pragma once

#include "flash/FActions.h"

#include <memory>
#include <string>

namespace swf::actions {

template <class List>
void push(List& list, std::string value)
{
    list.addAction(std::make_unique<flash::FActionPush>(flash::FString(std::move(value))));
}

template <class Action, class List, class... Args>
void add(List& list, Args&&... args)
{
    list.addAction(std::make_unique<Action>(std::forward<Args>(args)...));
}

// Push "mainplay"; GotoFrame2 with play: back to the dispatcher frame.
template <class List>
void gotoMainplay(List& list)
{
    push(list, "mainplay");
    add<flash::FActionGotoFrame2>(list, true);
}

} // namespace swf::actions
