#include "net/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {
std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "onbekende fout";
}
}  // namespace

// RTLD_NODELETE: the library stays mapped after its handle closes at exit, so a handle of
// it that another static object still cleans up later never calls into unmapped code.
SharedLibrary::SharedLibrary(const char* soname)
    : soname_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_NODELETE), &dlclose) {
    if (!handle_) throw std::runtime_error("De bibliotheek " + soname_ + " kan niet worden geladen: " + LoaderError());
}

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* address = dlsym(handle_.get(), name);
    if (!address) throw std::runtime_error("De bibliotheek " + soname_ + " mist " + name + ": " + LoaderError());
    return address;
}
