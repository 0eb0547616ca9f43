// A system library opened when first needed rather than at the program's start, so that a
// start that never prints or uploads does not load it and all that it pulls in.
#pragma once

#include <memory>
#include <string>

class SharedLibrary {
public:
    // Throws std::runtime_error with the loader's own text when the library cannot be opened.
    explicit SharedLibrary(const char* soname);

    // The function's address; throws like the constructor when the library lacks it.
    template <class Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

    // Sets function to the library's function of that name, of the function's own type.
    template <class Function>
    void Load(Function& function, const char* name) const {
        function = Get<Function>(name);
    }

private:
    void* Symbol(const char* name) const;

    std::string soname_;
    std::unique_ptr<void, int (*)(void*)> handle_;
};
