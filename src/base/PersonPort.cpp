/*
 * Holds the process-wide person port and the general error handler. Until a real port is
 * installed, a silent port stands in: it shows nothing and answers every question with No.
 * RunGuarded reports an escaping exception through whichever port is current at that moment.
 */
#include "base/PersonPort.h"

#include <exception>

namespace {
class SilentPerson : public PersonPort {
public:
    void Inform(const std::string&) override {}
    Answer Ask(const std::string&, bool) override { return Answer::No; }
    void ShowError(const std::string&) override {}
    void SetBusy(bool) override {}
    void KeepPainted() override {}
    void ShowProgress(const std::string&) override {}
    void OpenAddress(const std::string&) override {}
    void ShowModal(Screen, ModalState*) override {}
};

SilentPerson silentPerson;
PersonPort* currentPort = &silentPerson;
}  // namespace

PersonPort& Person() { return *currentPort; }

// Passing null puts the silent port back, so Person() never dereferences a null pointer.
void SetPersonPort(PersonPort* port) { currentPort = port ? port : &silentPerson; }

bool RunGuarded(const std::function<void()>& operation) {
    try {
        operation();
        return true;
    } catch (const std::exception& error) {
        Person().ShowError(error.what());
    } catch (...) {
        // An exception not derived from std::exception carries no text, so a fixed message is
        // shown instead.
        Person().ShowError("Onbekende fout");
    }
    return false;
}
