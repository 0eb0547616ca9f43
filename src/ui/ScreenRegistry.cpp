#include "ui/ScreenRegistry.h"

#include <QDialog>
#include <QPointer>

#include <map>

namespace {
std::map<Screen, QPointer<QDialog>>& Screens() {
    static std::map<Screen, QPointer<QDialog>> screens;
    return screens;
}
}  // namespace

void RegisterScreen(Screen screen, QDialog* dialog) { Screens()[screen] = dialog; }

QDialog* ScreenFor(Screen screen) {
    auto found = Screens().find(screen);
    return found == Screens().end() ? nullptr : found->second.data();
}
