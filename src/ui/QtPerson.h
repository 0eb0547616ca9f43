// The person port of the application: Qt message boxes, the hourglass, painting while a
// web request waits, a small progress window, the desktop's browser and modal screens.
// The boxes are made for fingers, and the scanner cannot close them: a scan that arrives
// while one is up is listed in it, and the person scans it again once the box is closed.
// A scan that a tap on the box cut in two reaches nothing and is heard and logged whole.
#pragma once

#include "base/PersonPort.h"
#include "ui/ScanBursts.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QWidget;
class TouchBox;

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
    // A box once closed is not deleted at once, see Retire.
    struct BoxCloser {
        QtPerson* person;
        void operator()(TouchBox* box) const;
    };
    using BoxPtr = std::unique_ptr<TouchBox, BoxCloser>;

    QWidget* OwnerWindow() const;
    BoxPtr MakeBox(int icon, const std::string& text);
    void Run(TouchBox& box);
    void Retire(TouchBox* box);
    void ReturnToScanField() const;

    std::unique_ptr<QLabel> progress_;
    QPointer<QWidget> progressOwner_;
    std::vector<QPointer<TouchBox>> closedBoxes_;  // retired, not yet deleted
    ScanBurstFilter bursts_;
};
