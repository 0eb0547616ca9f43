// The person port of the application: Qt message boxes, the hourglass, painting while a
// web request waits, a small progress window, the desktop's browser and modal screens.
#pragma once

#include "base/PersonPort.h"

#include <memory>

class QLabel;

class QtPerson : public PersonPort {
public:
    QtPerson();
    ~QtPerson() override;

    void Inform(const std::string& text) override;
    Answer Ask(const std::string& text, bool withCancel) override;
    void ShowError(const std::string& text) override;
    void SetBusy(bool busy) override;
    void KeepPainted() override;
    void ShowProgress(const std::string& text) override;
    void OpenAddress(const std::string& address) override;
    void ShowModal(Screen screen, ModalState* state) override;

private:
    std::unique_ptr<QLabel> progress_;
};
