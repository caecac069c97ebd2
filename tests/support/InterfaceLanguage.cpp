/*
 * Feeds the japanese column to data-driven tests and switches the global resource language; the
 * destructor sets English, not the language before, so nested objects don't restore one another.
 */
#include "support/InterfaceLanguage.h"

#include <QtTest>

#include "core/ResourceStrings.h"

namespace TestSupport {
void addLanguageRows()
{
    QTest::addColumn<bool>("japanese");
    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

InterfaceLanguage::InterfaceLanguage(bool japanese)
{
    SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
}

InterfaceLanguage::~InterfaceLanguage() { SetResLanguage(ResLanguage::English); }
}  // namespace TestSupport
