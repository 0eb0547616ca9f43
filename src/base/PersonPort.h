// How the core talks to the person at the screen. The application implements it with
// Qt message boxes; tests use a recording, scripted fake.
#pragma once

#include <functional>
#include <string>

enum class Answer { Yes, No, Cancel };

// The screens an operation may open modally.
enum class Screen {
    Klantlijst,
    Schapcontrole,
    Aanvullen,
    Verzamelen,
    NewAantal,
    Beheer,
    Instellingen,
    Besteloverzicht,
    OverzichtZIVOSales,
    Pakbon,
    Dagafsluiting,
    Laadcontrole,
    Route,
    Documenten,
    Reservekopie,
    EmailInstellingen,
    Uitgaand,
};

// What a modal screen shows and edits when the caller keeps it for the length of the
// call (the quantity dialog's target line and quantity).
class ModalState {
public:
    virtual ~ModalState() = default;
};

class PersonPort {
public:
    virtual ~PersonPort() = default;

    // A plain information box with an OK button; returns when it is closed.
    virtual void Inform(const std::string& text) = 0;
    // A confirmation box with a question mark: Yes and No, and Cancel when asked for.
    virtual Answer Ask(const std::string& text, bool withCancel) = 0;
    // The general error handler's box with the error's own text.
    virtual void ShowError(const std::string& text) = 0;
    // The hourglass cursor on or off.
    virtual void SetBusy(bool busy) = 0;
    // Keeps the windows painted while a web request waits; ignores input meanwhile.
    virtual void KeepPainted() = 0;
    // Tells what long work is doing now ("Artikellijst: 1200 regels"); empty clears it.
    virtual void ShowProgress(const std::string& text) = 0;
    // Hands an address to the desktop's default handler (the browser); the outcome is not looked at.
    virtual void OpenAddress(const std::string& address) = 0;
    // Shows a screen modally and returns when it closes; the screen works on state, when given.
    virtual void ShowModal(Screen screen, ModalState* state = nullptr) = 0;
};

// The process-wide port. Never null: until one is installed a silent default answers No.
PersonPort& Person();
void SetPersonPort(PersonPort* port);

// Turns the hourglass on for the lifetime of the guard.
class BusyCursor {
public:
    BusyCursor() { Person().SetBusy(true); }
    ~BusyCursor() { Person().SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The general error handler: runs one operation; an exception that escapes it is shown
// with its own text and ends that operation only. Returns false when it failed.
bool RunGuarded(const std::function<void()>& operation);
