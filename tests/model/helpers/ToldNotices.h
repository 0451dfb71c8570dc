// A production manager that keeps what the model tells the user and the questions it puts, for tests
// of those words. While it lives it is the current manager.
#pragma once

#include "model/ProductionManager.h"
#include "platform/Notice.h"

#include <vector>

namespace modeltest {

class ToldNotices {
public:
    ToldNotices()
    {
        manager.setNoticeHandler([this](const platform::Notice& notice) { notices.push_back(notice); });
        manager.setQuestionHandler([this](const platform::Notice& question) {
            questions.push_back(question);
            return answer;
        });
    }

    std::vector<platform::Notice> notices;
    std::vector<platform::Notice> questions;
    bool answer = true; // to every question
    model::ProductionManager manager;
};

} // namespace modeltest
