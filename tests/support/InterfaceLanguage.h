#pragma once

// Tests that drive one road in both interface languages.
namespace TestSupport {
// The rows "English" and "Japanese" of a data function, in the column "japanese" (bool).
void addLanguageRows();

// The interface language set for as long as the object lives; English again afterwards.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(bool japanese);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage &) = delete;
    InterfaceLanguage &operator=(const InterfaceLanguage &) = delete;
};
}  // namespace TestSupport
