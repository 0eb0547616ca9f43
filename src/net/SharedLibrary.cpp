#include "net/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {
std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "onbekende fout";
}
}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname), handle_(dlopen(soname, RTLD_NOW), &dlclose) {
    if (!handle_) throw std::runtime_error("De bibliotheek " + soname_ + " kan niet worden geladen: " + LoaderError());
}

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* address = dlsym(handle_.get(), name);
    if (!address) throw std::runtime_error("De bibliotheek " + soname_ + " mist " + name + ": " + LoaderError());
    return address;
}
