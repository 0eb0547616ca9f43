// A recording, scripted stand-in for the person at the screen. Every box is recorded as
// "inform: text", "ask: text", "error: text" (and "open: address", "show: screen"), in
// order; questions take their answers from a queue (an empty queue fails the test,
// unless a standing answer is set).
#pragma once

#include "base/PersonPort.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FakePerson : public PersonPort {
public:
    FakePerson();
    ~FakePerson() override;

    void Inform(const std::string& text) override;
    Answer Ask(const std::string& text, bool withCancel) override;
    void ShowError(const std::string& text) override;
    void SetBusy(bool busy) override;
    void KeepPainted() override { ++keepPaintedCalls; }
    void ShowProgress(const std::string& text) override;
    void OpenAddress(const std::string& address) override;
    void ShowModal(Screen screen, ModalState* state) override;

    // The next questions' answers, in order.
    void Answers(std::initializer_list<Answer> answers);
    // What a modal screen does while it is shown (for example: the quantity dialog's OK).
    void OnShow(Screen screen, std::function<void()> action) { screenActions[screen] = std::move(action); }
    // The state the screen being shown works on (the quantity dialog's), while it is shown.
    template <class State>
    State& Shown() {
        EXPECT_NE(dynamic_cast<State*>(shownState), nullptr);
        return dynamic_cast<State&>(*shownState);
    }

    std::vector<std::string> events;
    std::vector<std::string> progress;
    std::deque<Answer> answers;
    // The answer to every question once the queue is empty.
    std::optional<Answer> standingAnswer;
    std::map<Screen, std::function<void()>> screenActions;
    ModalState* shownState = nullptr;
    int keepPaintedCalls = 0;
    int busyDepth = 0;
    bool everBusy = false;
};
